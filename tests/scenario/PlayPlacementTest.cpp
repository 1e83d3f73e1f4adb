// Dragging, dropping, tapping and the corner rule through the real tray and board nodes.
#include "PlayDriver.h"
#include "rules/BoardRules.h"

namespace tangrelle::scenario {
namespace {

// Level 1, stage 2: "4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99"
//   1 1 . .      piece 0: panel 1 (domino) on 6,7     piece 1: panel 20 on 0,1,4,8
//   1 . 0 0      piece 2: panel 1 on 13,14
//   1 . . .
//   . 2 2 .
constexpr int CAT = 0, STAGE = 1;

TEST(PlayPlacement, FirstDropBlocksEdgesAndMarksCorners) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    const int slot = d.slotOfPiece(0);
    d.dropSlotOn(slot, 6);
    EXPECT_EQ(m.stageIndexArray, (std::vector<int>{0, 3, 2, 2,  //
                                                   0, 2, 1, 1,  //
                                                   0, 3, 2, 2,  //
                                                   0, 0, 0, 0}));
    EXPECT_TRUE(m.selPanelMgrs[static_cast<size_t>(slot)]->isUse);
    EXPECT_FALSE(m.isFirst);
    EXPECT_FALSE(m.fadeShown());
    EXPECT_TRUE(m.undoBtn->isEnable);
    EXPECT_FALSE(m.hintBtn->isEnable);
    EXPECT_TRUE(m.stagePanelMgrList[1]->cornerFlashImg->active);
    EXPECT_TRUE(m.stagePanelMgrList[5]->stagePanelBaseImg->active);  // blocked look
    EXPECT_EQ(m.stagePanelMgrList[5]->stagePanelBaseImg->picture, "block/base");
    EXPECT_EQ(m.stagePanelMgrList[6]->stagePanelBaseImg->picture, "panel/base/1");
    EXPECT_EQ(d.game->audio.countPlayed("game/haiti"), 1);
    EXPECT_EQ(m.historyList, (std::vector<std::vector<int>>{{7, 6, 3, 11, 2, 10, 5}}));
}

TEST(PlayPlacement, SecondDropsAcceptedOrRefused) {
    struct Case {
        const char* what;
        int piece, origin;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"domino covering the corner cell 1", 2, 0, true},
        {"domino covering the corner cell 9", 2, 8, true},
        {"free cells but no corner (2)", 2, 12, false},
        {"covers a blocked cell (1)", 2, 9, false},
        {"sticks out of the board (1)", 2, 15, false},
        {"covers a placed cell (1)", 2, 5, false},
    };
    for (const Case& c : cases) {
        PlayDriver d;
        GameMgr& m = d.open(CAT, STAGE);
        d.dropSlotOn(d.slotOfPiece(0), 6);
        const auto before = m.stageIndexArray;
        const int slot = d.slotOfPiece(c.piece);
        d.dropSlotOn(slot, c.origin);
        EXPECT_EQ(m.selPanelMgrs[static_cast<size_t>(slot)]->isUse, c.accepted) << c.what;
        EXPECT_EQ(m.historyList.size(), c.accepted ? 2u : 1u) << c.what;
        EXPECT_FALSE(m.pickPanelMgr->root->active) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(m.stageIndexArray, before) << c.what;
            EXPECT_EQ(d.game->audio.countPlayed("game/haiti"), 1) << c.what;  // refusals are silent
        }
    }
}

TEST(PlayPlacement, DropOffTheBoardPlacesNothing) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    const int slot = d.slotOfPiece(0);
    d.game->dragTo(d.slotWorld(slot), {250, 400});
    d.game->runFor(PlayDriver::PLACEMENT);
    EXPECT_FALSE(m.selPanelMgrs[static_cast<size_t>(slot)]->isUse);
    EXPECT_TRUE(m.historyList.empty());
    EXPECT_FALSE(m.pickPanelMgr->root->active);
}

TEST(PlayPlacement, NoWrapAroundFromARowsStart) {
    // A straight tromino dropped with its origin on row 1, column 0 of a 5 x 5 board: its
    // left cell would be column -1; the index formula alone would give cell 4 of row 0.
    PlayDriver d;
    GameMgr& m = d.open(2, 0);  // level 3: 5 x 5, no turning
    ASSERT_EQ(m.width, 5);
    m.selPanelArray[0] = 3;
    m.selPanelMgrs[0]->setPanel(3);
    d.dropSlotOn(0, 5);
    EXPECT_TRUE(m.historyList.empty());
    EXPECT_EQ(m.stageIndexArray[4], Const::PANEL_KBN_NONE);
    d.dropSlotOn(0, 6);  // one column further in, it fits
    EXPECT_EQ(m.historyList.size(), 1u);
    EXPECT_EQ(m.stageIndexArray[5], Const::PANEL_KBN_PANEL);
}

TEST(PlayPlacement, TapsTurnOnlyInTurningLevels) {
    {
        PlayDriver d;
        GameMgr& m = d.open(CAT, STAGE);  // level 1: no turning
        const int slot = d.slotOfPiece(1);
        d.tapSlot(slot);
        EXPECT_EQ(m.selPanelArray[static_cast<size_t>(slot)], 20);
        EXPECT_EQ(d.game->audio.countPlayed("game/rotate"), 0);
    }
    PlayDriver d;
    GameMgr& m = d.open(1, 0);  // level 2: "4:11,2,0:..." turns
    ASSERT_TRUE(m.isRotate);
    m.selPanelArray[0] = 14;
    m.selPanelMgrs[0]->setPanel(14);
    for (int expected : {15, 16, 17, 14}) {
        d.tapSlot(0);
        EXPECT_EQ(m.selPanelArray[0], expected);
    }
    EXPECT_EQ(d.game->audio.countPlayed("game/rotate"), 4);
    EXPECT_TRUE(m.selPanelMgrs[0]->panelImgs[8]->active);  // 14 shows (1,-1): image 8
    for (int fixed : {0, 5, 26}) {
        m.selPanelArray[0] = fixed;
        m.selPanelMgrs[0]->setPanel(fixed);
        d.tapSlot(0);
        EXPECT_EQ(m.selPanelArray[0], fixed);
    }
    EXPECT_EQ(d.game->audio.countPlayed("game/rotate"), 4);
    // A release back within 10 units is a tap however far the finger went; 10 or more is a drop.
    m.selPanelArray[0] = 14;
    m.selPanelMgrs[0]->setPanel(14);
    const Vec2 s = d.slotWorld(0);
    d.game->press(s);
    d.game->drag(s + Vec2{0, 300});
    d.game->release(s + Vec2{6, 7});
    EXPECT_EQ(m.selPanelArray[0], 15);
    d.game->press(s);
    d.game->release(s + Vec2{6, 8});
    EXPECT_EQ(m.selPanelArray[0], 15);
}

TEST(PlayPlacement, TriggerLeavingTheLastEnteredCellForgetsIt) {
    // The layout keeps the trigger over one cell at a time; the hand-over rule itself is
    // checked on the overlap callbacks.
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    Node& a = *m.stagePanelMgrList[8]->colObj;
    Node& b = *m.stagePanelMgrList[9]->colObj;
    m.onPickEnter(a);
    m.onPickEnter(b);
    EXPECT_EQ(m.haitiIndex, 9);
    m.onPickExit(b);  // still over A, but A is forgotten
    EXPECT_EQ(m.haitiIndex, -1);
    m.onPickEnter(a);
    m.onPickEnter(b);
    m.onPickExit(a);  // leaving A keeps B
    EXPECT_EQ(m.haitiIndex, 9);
    m.onPickExit(b);
}

TEST(PlayPlacement, DraggedPanelIsOverOneCellAtATime) {
    PlayDriver d;
    GameMgr& m = d.open(3, 0);
    const Vec2 up{0, layout::PICK_ABOVE};
    const Vec2 a = d.cellWorld(6) - up;  // 5 x 5: cell 6, then 7 to its right, 12 below-right
    d.game->press(d.slotWorld(0));
    // The cells' reaches meet (62 apart, 31 each way): the path is over 6 until it reaches
    // the corner the four cells share, which belongs to exactly one of them (7: the cells
    // hold their left and bottom edges), and over 12 after it. Never over none.
    for (int step = 0; step <= 62; ++step) {
        d.game->drag(a + Vec2{static_cast<float>(step), -static_cast<float>(step)});
        const int want = step < 31 ? 6 : step == 31 ? 7 : 12;
        EXPECT_EQ(m.haitiIndex, want) << step;
    }
    EXPECT_EQ(m.haitiIndex, 12);
    d.game->drag(a);
    EXPECT_EQ(m.haitiIndex, 6);
    d.game->release(a + Vec2{0, 400});
}

TEST(PlayPlacement, TrayInputInTheFrameBeforeTheCoverIsIgnored) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    const int first = d.slotOfPiece(0), other = d.slotOfPiece(1);
    d.dropSlotOn(first, 6, false);  // released; the cover comes up next frame
    ASSERT_TRUE(m.placingPending);
    ASSERT_FALSE(m.fadeShown());
    d.game->press(d.slotWorld(other));  // same frame as the placement's second step
    d.game->drag(d.slotWorld(other) + Vec2{0, 80});
    d.game->release(d.slotWorld(other) + Vec2{0, 80});
    d.game->runFor(PlayDriver::PLACEMENT);
    EXPECT_TRUE(m.selPanelMgrs[static_cast<size_t>(first)]->isUse);
    EXPECT_FALSE(m.selPanelMgrs[static_cast<size_t>(other)]->isUse);
    EXPECT_EQ(m.stageIndexArray[6], Const::PANEL_KBN_PANEL);
    EXPECT_EQ(m.stageIndexArray[7], Const::PANEL_KBN_PANEL);
    EXPECT_EQ(m.historySelList, (std::vector<int>{first}));
}

TEST(PlayPlacement, DropsLandAfterTheWindowIsResized) {
    // A desktop window can change size between two gestures; the pointer's scale follows.
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    d.game->director.setViewport(Viewport{320.0f, 568.0f});
    d.game->tick();
    d.dropSlotOn(d.slotOfPiece(0), 6);
    d.game->director.setViewport(Viewport{900.0f, 1136.0f});  // wider: the height fits
    d.game->tick();
    d.dropSlotOn(d.slotOfPiece(1), 4);
    EXPECT_EQ(m.historyList.size(), 2u);
    EXPECT_EQ(m.stageIndexArray[0], Const::PANEL_KBN_PANEL);
}

TEST(PlayPlacement, HolesAreNeverBlockedMarkedOrCovered) {
    // Level 4, stage 1: 5 x 5 with holes at cells 10 and 22.
    PlayDriver d;
    GameMgr& m = d.open(3, 0);
    EXPECT_EQ(m.stageIndexArray[10], Const::PANEL_KBN_BLANK);
    EXPECT_FALSE(m.stagePanelMgrList[10]->root->active);
    EXPECT_EQ(m.stagePanelMgrList[5]->lineDImg->active, true);   // 5 sits above the hole
    EXPECT_EQ(m.stagePanelMgrList[11]->lineLImg->active, true);  // 11 right of it
    for (int p = 0; p < m.pieceCount(); ++p) d.placePiece(p);
    EXPECT_EQ(m.stageIndexArray[10], Const::PANEL_KBN_BLANK);
    EXPECT_EQ(m.stageIndexArray[22], Const::PANEL_KBN_BLANK);
    EXPECT_TRUE(board::isSettled(m.stageIndexArray));
}

TEST(PlayPlacement, SettledBoardWithATrayPanelLeftDoesNotClear) {
    // After the first domino, every free cell but 8 and the corner 9 is blocked by hand, so
    // the second domino settles the board while the third piece is still in the tray.
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    d.dropSlotOn(d.slotOfPiece(0), 6);
    for (int i = 0; i < 16; ++i) {
        int& k = m.stageIndexArray[static_cast<size_t>(i)];
        if ((k == Const::PANEL_KBN_NONE || k == Const::PANEL_KBN_CORNER) && i != 8 && i != 9)
            k = Const::PANEL_KBN_BLOCK;
    }
    d.dropSlotOn(d.slotOfPiece(2), 8);
    ASSERT_TRUE(board::isSettled(m.stageIndexArray));
    EXPECT_FALSE(m.resultObj->active);
    EXPECT_FALSE(m.fadeShown());
    EXPECT_TRUE(m.undoBtn->isEnable);
    EXPECT_TRUE(m.refreshBtn->isEnable);
    EXPECT_FALSE(m.hintBtn->isEnable);
}

}  // namespace
}  // namespace tangrelle::scenario
