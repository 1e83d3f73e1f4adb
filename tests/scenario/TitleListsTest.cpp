// What the level list and the stage grid show for a given progress, and their scrolling.
#include "TitleFixture.h"

#include "title/TitleLayout.h"

namespace tangrelle::title_test {

// Each case wipes the store and opens a new title, because the entry texts are read off right
// after opening. storeProgress comes after storeInitialised, so the one level under test keeps the
// values it was given whatever the setup wrote.
TEST_F(TitleFixture, LevelEntryTextsFollowTheClearedCount) {
    struct Case { int catNo, cleared; const char* text; bool complete; };
    // The percentage has at most one decimal and drops a zero one: 1 of 60 is 1.666... and reads
    // 1.7%, while 2 of 25 is exactly 8 and reads 8%. Only a complete level loses the brackets; 59
    // of 60 must still read 98.3% and not round up to a finished look.
    const Case cases[] = {
        {0, 0, "0 / 10  (0%)", false},
        {10, 1, "1 / 60  (1.7%)", false},
        {2, 2, "2 / 25  (8%)", false},
        {11, 59, "59 / 60  (98.3%)", false},
        {3, 25, "25 / 25 100%", true},
        {2, 24, "24 / 25  (96%)", false},
        {4, 100, "100 / 100 100%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game.store.deleteAll();
        storeInitialised(2);
        storeProgress(c.catNo, c.cleared);
        TitleMgr& t = openTitle();
        const TitleLevelMgr& entry = *t.levelMgrs[static_cast<size_t>(c.catNo)];
        EXPECT_EQ(entry.clearPercentText->text->value, c.text);
        EXPECT_EQ(entry.clearLogoImg->active, c.complete);
        if (c.complete) {
            EXPECT_EQ(entry.clearPercentText->text->color, Const::ColorConverter("#FFFF52", 1));
        } else {
            EXPECT_NE(entry.clearPercentText->text->color, Const::ColorConverter("#FFFF52", 1));
        }
        // The store was wiped, so no other level adds clears and the game-wide total equals this
        // level's count. 750 is the sum of the twelve level lengths.
        EXPECT_EQ(t.catClearCountText->text->value, std::to_string(c.cleared) + " / 750");
        EXPECT_EQ(game.store.getInt(Const::DATA_CLEAR_COUNT, -1), c.cleared);
    }
}

TEST_F(TitleFixture, LevelEntriesShowRangesAndPictures) {
    TitleMgr& t = openTitle();
    // The numbers run on across levels: level 2 follows two levels of 10 stages, so it starts at
    // 21 and its 25 stages end at 45.
    const char* ranges[12] = {"No.1 - No.10",    "No.11 - No.20",   "No.21 - No.45",
                              "No.46 - No.70",   "No.71 - No.170",  "No.171 - No.270",
                              "No.271 - No.370", "No.371 - No.470", "No.471 - No.550",
                              "No.551 - No.630", "No.631 - No.690", "No.691 - No.750"};
    // Up to level 9 the picture index is k / 2, but levels 10 and 11 use 3 and 4 again, so it
    // can't be computed from the level number alone.
    const int sizes[12] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 3, 4};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const TitleLevelMgr& e = *t.levelMgrs[static_cast<size_t>(k)];
        EXPECT_EQ(e.levelNo, k);
        EXPECT_EQ(e.stageNoText->text->value, ranges[k]);
        EXPECT_EQ(e.levelImg->picture, "title/level_number/" + std::to_string(k + 1));
        EXPECT_EQ(e.panelImg->picture, "header/size/" + std::to_string(sizes[k]));
        // Odd levels show rotation as on, and so does level 10, the one even exception.
        EXPECT_EQ(e.rotateImg->picture,
                  (k % 2 == 1 || k >= 10) ? "header/rotate_on" : "header/rotate_off");
        const Node* node = t.catLevelParentObj->find("level" + std::to_string(k));
        ASSERT_NE(node, nullptr);
        // Entries are 170 apart going down from 1000, which puts level 11 at -870 and leaves the
        // note checked below 140 under it.
        EXPECT_EQ(node->position, (Vec2{320, 1000 - 170.0f * static_cast<float>(k)}));
    }
    EXPECT_EQ(t.catUpdateObj->position, (Vec2{320, -1010}));
}

TEST_F(TitleFixture, StageGridShowsLockedClearedLatestAndBadges) {
    // storeProgress can only write an unbroken run of clears, so the gap at stage 2 is stored by
    // hand. The header must then count the ones in the list, 6, and not take the latest index, 7,
    // as the count.
    storeInitialised(2);
    // Level 2 (25 stages): stages 0..6 cleared, except 2; latest is 7.
    game.store.setString(scoreKey(2), "1,1,0,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    game.store.setInt(latestKey(2), 7);
    TitleMgr& t = openTitle();
    t.pushBtn("CATEGORY");
    finishFade();
    t.pushCategory(2);
    finishFade();
    EXPECT_EQ(t.stClearCountText->text->value, "6 / 25");
    EXPECT_EQ(t.stLevelImg->picture, "title/level_number/3");
    EXPECT_EQ(t.stPanelCountImg->picture, "header/size/1");
    EXPECT_EQ(t.stRotateImg->picture, "header/rotate_off");

    // Every fifth stage of a level (index % 5 == 4) carries a badge. WON stands for the
    // hintOnBadge picture on a cleared stage, TO_WIN for hintOffBadge on one still to be cleared.
    enum Badge { NONE, WON, TO_WIN };
    struct Case { int stage; const char* face; bool playable; Badge badge; };
    const Case cases[] = {
        {0, "title/stage_clear", true, NONE},
        {2, "title/stage_lock", false, NONE},     // a skipped stage stays locked
        {4, "title/stage_clear", true, WON},      // cleared bonus stage
        {7, "title/stage_latest", true, NONE},
        {8, "title/stage_lock", false, NONE},
        {9, "title/stage_lock", false, TO_WIN},   // locked bonus stage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        TitleStagePanelMgr* p = t.shownStagePanel(c.stage);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->panelImg->picture, c.face);
        EXPECT_EQ(p->btn->active, c.playable);
        EXPECT_EQ(p->stageNameText->active, c.playable);
        EXPECT_EQ(p->stageLabelImg->active, c.playable);
        // Level 2 starts at number 21, so stage 4 reads 25. The text is checked on locked panels
        // too, although its node is inactive there.
        EXPECT_EQ(p->stageNameText->text->value, std::to_string(21 + c.stage));
        EXPECT_EQ(p->hintImg->active, c.badge != NONE);
        if (c.badge != NONE) {
            EXPECT_EQ(p->hintImg->picture, c.badge == WON ? t.hintOnBadge : t.hintOffBadge);
        }
        EXPECT_FALSE(p->tutoImg->active);
    }
}

// Nothing is stored beforehand, so the progress shown is what the title's own first-run setup
// wrote: no clears, and stage 0 as the latest in each level.
TEST_F(TitleFixture, StageNumbersBadgesAndLabelPlatesOnAFreshStore) {
    TitleMgr& t = openTitle();
    t.setStagePanel(0, true);
    // setStagePanel is called directly, without the fade that pushCategory starts, so the layer
    // has to be switched on by hand. A tick then passes before any panel is looked up.
    t.stageLayer->active = true;
    game.tick();
    TitleStagePanelMgr* first = t.shownStagePanel(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->tutoImg->active);
    EXPECT_FALSE(first->hintImg->active);
    EXPECT_EQ(first->panelImg->picture, "title/stage_latest");
    // The plate moves left as the number gets wider: x is 3 for one digit, -11 for two and -24 for
    // three. The cases here and below sit on both sides of each change, 9 to 10 and 99 to 100.
    EXPECT_EQ(first->stageLabelImg->position, (Vec2{3, -32}));   // "1"
    EXPECT_EQ(t.shownStagePanel(8)->stageLabelImg->position, (Vec2{3, -32}));    // "9"
    EXPECT_EQ(t.shownStagePanel(9)->stageLabelImg->position, (Vec2{-11, -32}));  // "10"
    EXPECT_EQ(t.shownStagePanel(4)->hintImg->picture, t.hintOffBadge);

    // Every level starts open at its first stage, numbered on from the levels before it.
    struct Case { int catNo, stage; const char* number; Vec2 label; };
    // Levels 0 to 3 hold 10 + 10 + 25 + 25 = 70 stages, so level 4 starts at 71 and its stages 28
    // and 29 are numbers 99 and 100.
    const Case cases[] = {{1, 0, "11", {-11, -32}},  {4, 0, "71", {-11, -32}},
                          {4, 28, "99", {-11, -32}}, {4, 29, "100", {-24, -32}},
                          {11, 0, "691", {-24, -32}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        t.setStagePanel(c.catNo, true);
        // The integer division is intended: it turns a stage into its row of five, so stages 28
        // and 29 both scroll to row 5.
        t.stageScrollView->scrollTo(static_cast<float>(c.stage / 5) * TitleMgr::ROW_HEIGHT);
        game.tick();
        TitleStagePanelMgr* p = t.shownStagePanel(c.stage);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->stageNameText->text->value, c.number);
        EXPECT_EQ(p->stageLabelImg->position, c.label);
        EXPECT_FALSE(p->tutoImg->active);   // only the game's very first stage
        EXPECT_EQ(p->panelImg->picture, c.stage == 0 ? "title/stage_latest" : "title/stage_lock");
    }
    // The last stage of the game.
    t.setStagePanel(11, true);
    t.stageScrollView->scrollTo(t.stageScrollView->maxOffset());
    game.tick();
    ASSERT_NE(t.shownStagePanel(59), nullptr);
    EXPECT_EQ(t.shownStagePanel(59)->stageNameText->text->value, "750");
    EXPECT_EQ(t.stPanelCountImg->picture, "header/size/4");
    EXPECT_EQ(t.stRotateImg->picture, "header/rotate_on");
}

// With all 10 stages cleared storeProgress writes -1 as the latest stage. That matches no index,
// so every panel must show the cleared face.
TEST_F(TitleFixture, CompletedLevelShowsNoLatestStage) {
    storeInitialised(2);
    storeProgress(0, 10);   // latest -1
    TitleMgr& t = openTitle();
    t.setStagePanel(0, true);
    t.stageLayer->active = true;
    game.tick();
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(t.shownStagePanel(i), nullptr) << i;
        EXPECT_EQ(t.shownStagePanel(i)->panelImg->picture, "title/stage_clear") << i;
    }
    EXPECT_EQ(t.levelMgrs[0]->clearPercentText->text->value, "10 / 10 100%");
}

// Rows that scroll out are reused for later ones, so each panel must have its face, button and
// badge set anew. With 37 clears, row 7 (stages 35 to 39) mixes all three faces: two cleared, one
// latest, two locked.
TEST_F(TitleFixture, RecycledRowsNeverKeepAnOldLook) {
    storeInitialised(2);
    storeProgress(4, 37);
    TitleMgr& t = openTitle();
    t.setStagePanel(4, true);
    t.stageLayer->active = true;
    game.tick();
    // Scroll through the whole level and check every stage once it is in view.
    for (int row = 0; row < 20; ++row) {
        // Going one row at a time brings reused panels past the change from playable to locked,
        // where a leftover button or face would show.
        t.stageScrollView->scrollTo(static_cast<float>(row) * TitleMgr::ROW_HEIGHT);
        game.tick();
        for (int i = row * 5; i < row * 5 + 5; ++i) {
            TitleStagePanelMgr* p = t.shownStagePanel(i);
            ASSERT_NE(p, nullptr) << i;
            const char* face = i < 37 ? "title/stage_clear"
                               : i == 37 ? "title/stage_latest" : "title/stage_lock";
            EXPECT_EQ(p->panelImg->picture, face) << i;
            EXPECT_EQ(p->btn->active, i <= 37) << i;
            EXPECT_EQ(p->hintImg->active, i % 5 == 4) << i;
        }
    }
    // Only about a screenful of rows was ever made for 20 rows of stages.
    EXPECT_LE(t.stageScrollView->createdRowCount(), 9);
}

TEST_F(TitleFixture, LevelListScrollsByDragAndWheelToTheLastLevel) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    tapButton("CATEGORY");
    finishFade();
    Node* last = t.catLevelParentObj->find("level11");
    ASSERT_NE(last, nullptr);
    // World height of the list's lower edge: the centre of the scroll area minus half its height.
    // An entry whose centre is below it is out of view.
    const float bottom = title_layout::SCROLL_POSI.y - title_layout::SCROLL_SIZE.y / 2;
    EXPECT_LT(last->worldPosition().y, bottom);   // out of view at first

    // A drag that starts on an entry scrolls the list and does not open the level.
    for (int i = 0; i < 3; ++i) game.dragTo({0, -300}, {0, 300}, 8);
    // Time for the glide after the last release to run out, so that the offset can be compared
    // with its maximum.
    game.runFor(1.5f);
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Category);
    EXPECT_FLOAT_EQ(t.categoryScrollView->offset(), t.categoryScrollView->maxOffset());
    EXPECT_GT(last->worldPosition().y, bottom + 75);
    EXPECT_GT(t.catUpdateObj->worldPosition().y, bottom);   // the note below the last entry

    // The last entry is now reachable by a tap.
    game.tapNode(*last);
    finishFade();
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Stage);
    EXPECT_EQ(t.selCatNo, 11);

    tapButton("STAGE_BACK");
    finishFade();
    // Far more wheel steps than the list is long; the offset must stop at 0 and not go negative.
    for (int i = 0; i < 40; ++i) game.director.queueWheel(1.0f);
    game.tick();
    EXPECT_FLOAT_EQ(t.categoryScrollView->offset(), 0.0f);
}

TEST_F(TitleFixture, StageGridScrollsByDragWithInertiaAndByWheel) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    t.pushBtn("CATEGORY");
    finishFade();
    // Level 5 has 100 stages in 20 rows, enough to leave room for both the wheel step and the drag
    // with its glide.
    t.pushCategory(5);
    finishFade();
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Stage);
    game.director.queueWheel(-1.0f);   // towards the player: later rows
    game.runFor(0.5f);
    const float afterWheel = t.stageScrollView->offset();
    EXPECT_GT(afterWheel, 0.0f);
    game.director.queueWheel(1.0f);
    game.runFor(0.5f);
    // One step back undoes one step forward exactly, which also gives the drag below a known start
    // at 0.
    EXPECT_FLOAT_EQ(t.stageScrollView->offset(), 0.0f);

    // The finger moves up by 200, and the content follows it to later rows. The check asks only
    // for more than 100, so it does not depend on how much of the movement is spent before
    // scrolling starts.
    game.dragTo({0, -100}, {0, 100}, 4);
    const float afterRelease = t.stageScrollView->offset();
    EXPECT_GT(afterRelease, 100.0f);
    game.runFor(0.2f);
    EXPECT_GT(t.stageScrollView->offset(), afterRelease);   // glides on after the release
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Stage);             // a drag is not a press
}

}  // namespace tangrelle::title_test
