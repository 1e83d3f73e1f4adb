// The title screen's opening, its layer changes and the way into the play screen.
#include <algorithm>
#include <cmath>

#include "TitleFixture.h"

#include "config/GameConfig.h"

namespace tangrelle::title_test {

TEST_F(TitleFixture, FirstRunOnAnEmptyStoreWritesTheInitialProgress) {
    TitleMgr& t = openTitle();
    const int lengths[12] = {10, 10, 25, 25, 100, 100, 100, 100, 80, 80, 60, 60};
    for (int k = 0; k < 12; ++k) {
        const std::string list = game.store.getString(scoreKey(k), "?");
        EXPECT_EQ(list.size(), static_cast<size_t>(2 * lengths[k] - 1)) << k;
        EXPECT_EQ(list.find_first_not_of("0,"), std::string::npos) << k;
        EXPECT_EQ(game.store.getInt(latestKey(k), -7), 0) << k;
        EXPECT_EQ(t.stageCatList[static_cast<size_t>(k)].size(), static_cast<size_t>(lengths[k]));
        EXPECT_EQ(t.levelMgrs[static_cast<size_t>(k)]->clearPercentText->text->value,
                  "0 / " + std::to_string(lengths[k]) + "  (0%)");
    }
    EXPECT_EQ(game.store.getString(scoreKey(0), ""), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(game.store.getInt(Const::DATA_INIT, 0), 1);
    EXPECT_TRUE(game.store.has(Const::DATA_CLEAR_COUNT));
    EXPECT_EQ(game.store.getInt(Const::DATA_CLEAR_COUNT, -1), 0);
    EXPECT_EQ(t.catClearCountText->text->value, "0 / 750");

    // Music at once, the banner, and the one-time icon copy.
    EXPECT_EQ(game.audio.countPlayed("title/bgm"), 1);
    EXPECT_EQ(game.ads.initialized, std::vector<std::string>{config::AD_APP_ID});
    EXPECT_EQ(game.ads.banners, std::vector<std::string>{config::AD_BANNER_UNIT});
    EXPECT_EQ(game.system.files["/rw/icon.png"], game.system.files["/ro/icon.png"]);
    EXPECT_EQ(game.store.getInt(Const::DATA_MOVE_PNG, 0), 1);

    // Main layer in front, the opening fade gone.
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Main);
    EXPECT_TRUE(t.mainLayer->active);
    EXPECT_FALSE(t.categoryLayer->active);
    EXPECT_FALSE(t.stageLayer->active);
    EXPECT_FALSE(t.fadeImg->active);
    EXPECT_EQ(t.debugBtn, nullptr);
}

// A DATA_INIT of the wrong kind reads as never set up; the setup that follows keeps the
// clears that are stored, and the title shows them (it used to wipe four clears).
TEST_F(TitleFixture, SetupAfterADamagedInitFlagKeepsAndShowsTheClears) {
    storeInitialised();
    storeProgress(0, 4);
    game.store.setString(Const::DATA_INIT, "2");
    TitleMgr& t = openTitle();
    EXPECT_EQ(game.store.getString(scoreKey(0), ""), "1,1,1,1,0,0,0,0,0,0");
    EXPECT_EQ(game.store.getInt(latestKey(0), 0), 4);
    EXPECT_EQ(game.store.getInt(Const::DATA_INIT, 0), 1);
    EXPECT_EQ(game.store.getInt(Const::DATA_CLEAR_COUNT, -1), 4);
    EXPECT_EQ(t.catClearCountText->text->value, "4 / 750");
    EXPECT_EQ(t.stageClearCountList[0], 4);
}

TEST_F(TitleFixture, OpeningFadeIsOnlyTheFadeOutFromOpaqueGrey) {
    game.start("TitleScene");
    TitleMgr& t = title();
    EXPECT_TRUE(t.fadeImg->active);
    EXPECT_FLOAT_EQ(t.fadeImg->color.a, 1.0f);
    game.runFor(0.15f);
    EXPECT_GT(t.fadeImg->color.a, 0.0f);
    EXPECT_LT(t.fadeImg->color.a, 1.0f);
    game.runFor(0.2f);
    EXPECT_FALSE(t.fadeImg->active);
}

TEST_F(TitleFixture, StartButtonBeforeTheTutorialGoesStraightIntoPlay) {
    for (int dataInit : {0, 1}) {
        SCOPED_TRACE(dataInit);
        gameOpens = 0;
        game.store.deleteAll();
        if (dataInit == 1) storeInitialised(1);
        openTitle();
        game.store.setInt(Const::DATA_HINT_USE, 2);
        game.store.setString(Const::DATA_DEF_PANEL_INFO, "1,1,2");
        gamePreviews = 0;
        tapButton("CATEGORY");
        EXPECT_EQ(game.audio.played.back(), "title/click");
        EXPECT_EQ(gamePreviews, 1);
        game.runFor(0.2f);
        EXPECT_EQ(gameOpens, 0);   // still fading to grey
        game.runFor(0.2f);
        EXPECT_EQ(gameOpens, 1);
        EXPECT_FALSE(game.store.has(Const::DATA_HINT_USE));
        EXPECT_FALSE(game.store.has(Const::DATA_DEF_PANEL_INFO));
        // Nothing chose a stage: the play screen opens the first stage, with its tutorial.
        EXPECT_FALSE(game.store.has(Const::DATA_SEL_CATEGORY));
        EXPECT_FALSE(game.store.has(Const::DATA_SEL_STAGE));
    }
}

TEST_F(TitleFixture, StartButtonAfterTheTutorialOpensTheLevelList) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    tapButton("CATEGORY");
    game.runFor(0.25f);
    EXPECT_TRUE(t.mainLayer->active);          // grey not yet opaque
    game.runFor(0.1f);
    EXPECT_FALSE(t.mainLayer->active);         // swapped under the grey
    EXPECT_TRUE(t.categoryLayer->active);
    EXPECT_TRUE(t.fadeImg->active);
    game.runFor(0.3f);
    EXPECT_FALSE(t.fadeImg->active);
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Category);
    EXPECT_EQ(gameOpens, 0);

    tapButton("CATEGORY_BACK");
    EXPECT_EQ(game.audio.played.back(), "title/negative");
    finishFade();
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Main);
    EXPECT_TRUE(t.mainLayer->active);
    EXPECT_FALSE(t.categoryLayer->active);
}

TEST_F(TitleFixture, LevelEntryAndStageButtonLeadIntoPlayWithTheChoiceStored) {
    storeInitialised(2);
    storeProgress(1, 3);
    TitleMgr& t = openTitle();
    tapButton("CATEGORY");
    finishFade();
    // Level entries react to a tap; the fade cover takes every touch while it is shown.
    game.tapNode(*t.catLevelParentObj->find("level1"));
    EXPECT_EQ(game.audio.played.back(), "title/click");
    game.tapNode(*t.catLevelParentObj->find("level0"));   // under the grey: ignored
    finishFade();
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Stage);
    EXPECT_EQ(t.selCatNo, 1);
    EXPECT_EQ(t.stClearCountText->text->value, "3 / 10");

    // A locked stage has no button; the latest one starts play.
    ASSERT_NE(t.shownStagePanel(5), nullptr);
    game.tapNode(*t.shownStagePanel(5)->panelImg);
    game.runFor(0.5f);
    EXPECT_EQ(gameOpens, 0);
    game.tapNode(*t.shownStagePanel(3)->btn);
    EXPECT_EQ(game.audio.played.back(), "title/start");
    EXPECT_EQ(game.store.getInt(Const::DATA_SEL_CATEGORY, -1), 1);
    EXPECT_EQ(game.store.getInt(Const::DATA_SEL_STAGE, -1), 3);
    game.runFor(0.25f);
    EXPECT_EQ(gameOpens, 0);
    game.runFor(0.1f);
    EXPECT_EQ(gameOpens, 1);
}

TEST_F(TitleFixture, StartingAStageFadesToGreyAndNeverBack) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    t.pushCategory(0);
    finishFade();
    t.pushStage(0);
    game.runFor(0.29f);
    EXPECT_TRUE(t.fadeImg->active);
    EXPECT_GT(t.fadeImg->color.a, 0.9f);
    game.runFor(0.05f);
    EXPECT_EQ(gameOpens, 1);
}

// The fade into play carries a preview of the play screen (its pictures are made while the
// title fades); the title's other fades carry none, and the preview goes with the switch.
TEST_F(TitleFixture, OnlyTheFadesIntoPlayPreviewThePlayScreen) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    tapButton("CATEGORY");
    game.runFor(0.2f);
    EXPECT_EQ(game.director.preview(), nullptr);
    finishFade();
    t.pushCategory(0);
    finishFade();
    EXPECT_EQ(gamePreviews, 0);
    t.pushStage(0);
    EXPECT_EQ(gamePreviews, 1);
    EXPECT_NE(game.director.preview(), nullptr);
    EXPECT_EQ(gameOpens, 0);
    game.runFor(0.4f);
    EXPECT_EQ(gameOpens, 1);
    EXPECT_EQ(gamePreviews, 1);
    EXPECT_EQ(game.director.preview(), nullptr);
}

TEST_F(TitleFixture, StageBackReturnsToTheLevelList) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    t.pushBtn("CATEGORY");
    finishFade();
    t.pushCategory(4);
    finishFade();
    tapButton("STAGE_BACK");
    EXPECT_EQ(game.audio.played.back(), "title/negative");
    finishFade();
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Category);
    EXPECT_TRUE(t.categoryLayer->active);
    EXPECT_FALSE(t.stageLayer->active);
}

TEST_F(TitleFixture, ReturnThroughAHomeButtonRequestsNoSecondBannerOrCopy) {
    TitleMgr* t = &openTitle();
    ASSERT_EQ(game.ads.banners.size(), 1u);
    game.system.files.erase("/rw/icon.png");

    // The play screen's home button writes DATA_GETAD 1 and switches back.
    game.store.setInt(Const::DATA_GETAD, 1);
    game.director.switchScene("TitleScene");
    game.runFor(0.5f);
    t = &title();
    EXPECT_EQ(game.ads.banners.size(), 1u);
    EXPECT_EQ(game.ads.initialized.size(), 1u);
    EXPECT_EQ(game.system.files.count("/rw/icon.png"), 0u);
    EXPECT_EQ(game.store.getInt(Const::DATA_GETAD, -1), 0);
    EXPECT_EQ(t->mode(), TitleMgr::Mode::Main);   // home buttons land on the main layer

    // The next app start asks for a banner again, but copies nothing.
    game.director.switchScene("TitleScene");
    game.runFor(0.5f);
    EXPECT_EQ(game.ads.banners.size(), 2u);
    EXPECT_EQ(game.system.files.count("/rw/icon.png"), 0u);
}

// A copy that fails is not marked as done, so the next start tries again; the mark is
// stored only once the picture is written.
TEST_F(TitleFixture, FailedIconCopyIsLoggedAndTriedAgainAtTheNextStart) {
    struct Case {
        const char* what;
        bool sourceMissing, writeFails;
        const char* logLine;
    };
    const Case cases[] = {
        {"unreadable source", true, false, "icon copy failed: cannot read /ro/icon.png"},
        {"full disk", false, true, "icon copy failed: cannot write /rw/icon.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.store.deleteAll();
        game.system.files = {{"/ro/icon.png", {1, 2, 3}}};
        if (c.sourceMissing) game.system.files.erase("/ro/icon.png");
        game.system.failWrites = c.writeFails;
        openTitle();
        EXPECT_EQ(game.system.files.count("/rw/icon.png"), 0u);
        EXPECT_TRUE(game.log.contains(c.logLine));
        EXPECT_EQ(game.store.getInt(Const::DATA_MOVE_PNG, 0), 0);

        // The next start, with the fault gone, copies it and marks it.
        game.system.files["/ro/icon.png"] = {1, 2, 3};
        game.system.failWrites = false;
        game.director.switchScene("TitleScene");
        game.runFor(0.5f);
        EXPECT_EQ(game.system.files.count("/rw/icon.png"), 1u);
        EXPECT_EQ(game.store.getInt(Const::DATA_MOVE_PNG, 0), 1);
    }
}

TEST_F(TitleFixture, LinksOpenTheirPagesInThePlayersLanguage) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        game.system.japanese = japanese;
        game.system.opened.clear();
        openTitle();
        tapButton("REVIEW");
        tapButton("OTHER");
        tapButton("PRIVACY");
        const std::vector<std::string> expected{
            config::STORE_URL_ANDROID, config::OTHER_APPS_URL,
            japanese ? config::PRIVACY_URL_JA : config::PRIVACY_URL_EN};
        EXPECT_EQ(game.system.opened, expected);
        EXPECT_EQ(title().findButton("CATEGORY")->btnImg->find("label")->text->value,
                  japanese ? "スタート" : "START");
        EXPECT_EQ(game.audio.countPlayed("title/click"), japanese ? 6 : 3);
        EXPECT_EQ(title().mode(), TitleMgr::Mode::Main);
    }
}

TEST_F(TitleFixture, UnknownButtonNamesAndSwitchedOffEffectsDoNothing) {
    game.store.setInt(Const::DATA_SOUND_SE, 0);
    game.store.setInt(Const::DATA_SOUND_BGM, 0);
    TitleMgr& t = openTitle();
    t.pushBtn("NOPE");
    t.pushBtn("REVIEW");
    game.runFor(0.7f);
    EXPECT_TRUE(game.audio.played.empty());
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Main);
    EXPECT_FALSE(t.fadeImg->active);
}

TEST_F(TitleFixture, ReturnModesOpenOnTheStageGridOrTheLevelList) {
    storeInitialised(2);
    storeProgress(3, 25);
    game.store.setInt(Const::DATA_HOME, 1);
    game.store.setInt(Const::DATA_SEL_CATEGORY, 3);
    TitleMgr* t = &openTitle();
    EXPECT_EQ(t->mode(), TitleMgr::Mode::Stage);
    EXPECT_TRUE(t->stageLayer->active);
    EXPECT_FALSE(t->mainLayer->active);
    EXPECT_EQ(t->stClearCountText->text->value, "25 / 25");
    EXPECT_EQ(game.store.getInt(Const::DATA_HOME, -1), 0);

    game.store.setInt(Const::DATA_HOME, 2);
    game.director.switchScene("TitleScene");
    game.runFor(0.5f);
    t = &title();
    EXPECT_EQ(t->mode(), TitleMgr::Mode::Category);
    EXPECT_TRUE(t->categoryLayer->active);
    EXPECT_EQ(game.store.getInt(Const::DATA_HOME, -1), 0);

    // A stored level out of range does not crash; the grid stays as it was built.
    game.store.setInt(Const::DATA_HOME, 1);
    game.store.setInt(Const::DATA_SEL_CATEGORY, 40);
    game.director.switchScene("TitleScene");
    game.runFor(0.5f);
    EXPECT_EQ(title().selCatNo, 0);
}

TEST_F(TitleFixture, DebugButtonExistsOnlyWithTheFlagAndWipesTheStore) {
    options.debug = true;
    storeInitialised(2);
    storeProgress(0, 4);
    game.store.setInt(Const::DATA_HINT_COUNT, 17);
    game.store.setInt(Const::DATA_SOUND_BGM, 0);
    TitleMgr& t = openTitle();
    ASSERT_NE(t.debugBtn, nullptr);
    EXPECT_EQ(t.catClearCountText->text->value, "4 / 750");
    const int before = titleOpens;
    tapButton("DEBUG");
    game.runFor(0.5f);
    EXPECT_EQ(titleOpens, before + 1);
    // The fresh title ran the first-run initialisation.
    EXPECT_EQ(game.store.getInt(Const::DATA_INIT, 0), 1);
    EXPECT_EQ(game.store.getString(scoreKey(0), ""), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(title().catClearCountText->text->value, "0 / 750");
    EXPECT_EQ(game.store.getInt(Const::DATA_HINT_COUNT, 5), 5);
    EXPECT_EQ(game.store.getInt(Const::DATA_SOUND_BGM, 1), 1);
    EXPECT_EQ(game.ads.banners.size(), 2u);   // a fresh start: banner and copy again
}

TEST_F(TitleFixture, LogoHopsTogetherAndLandsRightToLeft) {
    TitleMgr& t = openTitle();   // 0.5 s after the opening, which started the routine
    ASSERT_EQ(t.titleLogoCubeImgs.size(), 5u);
    std::vector<float> rest;
    for (Node* piece : t.titleLogoCubeImgs) rest.push_back(piece->position.y);
    auto lifted = [&](size_t i) { return t.titleLogoCubeImgs[i]->position.y - rest[i]; };

    game.runFor(2.35f);        // t = 2.85: still waiting
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(lifted(i), 0, 0.01f) << i;
    game.runFor(32 / 60.0f);   // t = 3.38: risen together during 3.0 .. 3.4
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(lifted(i), 10, 0.05f) << i;
    game.runFor(16 / 60.0f);   // t = 3.65: the last piece landed (3.4 .. 3.6), the first not yet
    EXPECT_NEAR(lifted(4), 0, 0.01f);
    EXPECT_NEAR(lifted(0), 10, 0.01f);
    game.runFor(0.4f);         // t = 4.05: the first piece landed at 4.0
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(lifted(i), 0, 0.01f) << i;
    game.runFor(194 / 60.0f);  // t = 7.28: the next cycle began at 3.9 and rose at 6.9 .. 7.3
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(lifted(i), 10, 0.05f) << i;
}

TEST_F(TitleFixture, ScreenshotKeyOnlyWithAFolder) {
    openTitle();
    game.pressKey(Key::A);
    EXPECT_TRUE(game.capture.saved.empty());

    options.screenshotDir = "/shots";
    game.director.switchScene("TitleScene");
    game.tick();
    game.pressKey(Key::A);
    game.pressKey(Key::Z);
    EXPECT_EQ(game.capture.saved, std::vector<std::string>{"/shots/1223090507.png"});
}

}  // namespace tangrelle::title_test

namespace tangrelle::title_test {

// Over ten minutes of hops (about 150 cycles) every piece stays between its rest height
// and 10 above it, reaches both in every cycle, and is back at rest exactly between hops:
// a piece whose drop started from a height read a frame early would sink a little each
// cycle.
TEST_F(TitleFixture, LogoHopsStayOnTheirRestHeightOverALongTime) {
    TitleMgr& t = openTitle();
    const size_t n = t.titleLogoCubeImgs.size();
    ASSERT_EQ(n, 5u);
    std::vector<float> rest;
    for (Node* piece : t.titleLogoCubeImgs) rest.push_back(piece->position.y);
    const float cycle = TitleMgr::LOGO_WAIT + TitleMgr::LOGO_RISE_TIME +
                        static_cast<float>(n) * TitleMgr::LOGO_DROP_GAP;
    std::vector<float> low(n, 1e9f), high(n, -1e9f);
    int cycles = 0;
    // Between 0.1 s and 3.0 s into every cycle (counted from the routine's start with the
    // opening, 0.5 s before now) all pieces have landed and wait for the next hop.
    auto cycleOf = [&](int frame) {
        const double time = 0.5 + frame / 60.0 - 2.0;
        return static_cast<int>(std::floor(time / cycle));
    };
    for (int frame = 1; frame <= 10 * 60 * 60; ++frame) {
        game.tick();
        for (size_t i = 0; i < n; ++i) {
            const float lift = t.titleLogoCubeImgs[i]->position.y - rest[i];
            low[i] = std::min(low[i], lift);
            high[i] = std::max(high[i], lift);
        }
        if (cycleOf(frame) == cycleOf(frame - 1)) continue;
        for (size_t i = 0; i < n; ++i)
            ASSERT_NEAR(t.titleLogoCubeImgs[i]->position.y, rest[i], 1e-3f)
                << "piece " << i << " after " << cycles << " cycles";
        ++cycles;
    }
    EXPECT_GT(cycles, 140);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(low[i], 0.0f, 1e-3f) << i;
        EXPECT_NEAR(high[i], TitleMgr::LOGO_HOP, 1e-3f) << i;
    }
}

}  // namespace tangrelle::title_test
