// The tutorial of the first stage, through its gates.
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

// Level 1, stage 1: "4:15,0,2:99,2,2,99,1,99,99,99,99,0,0,0,99,0,99,99"; the tray keeps
// panels 15, 0 and 2 in slots 0, 1 and 2. Targets: cell 10, cell 4, and cell 1 after a tap.

std::string line0(GameMgr& m) { return m.tDescriptionText->find("line0")->text->value; }
std::string stepText(GameMgr& m, int n) {
    const std::string& all = m.tDescriptionSps[static_cast<size_t>(n)];
    return all.substr(0, all.find('\n'));
}

TEST(PlayTutorial, WalksThroughEveryStepAndRecordsTheEnd) {
    PlayDriver d;
    GameMgr& m = d.open(0, 0);
    SettingsStore& store = d.game->store;
    EXPECT_EQ(m.selPanelArray, (std::vector<int>{15, 0, 2}));
    EXPECT_EQ(m.tutoKbn, 0);
    EXPECT_TRUE(m.tutoLayer->active);
    EXPECT_TRUE(m.tSelPanelMgrs[0]->root->active);
    EXPECT_TRUE(m.tFingerImg->active);
    EXPECT_EQ(line0(m), stepText(m, 0));
    EXPECT_TRUE(m.tBlinkSeq && m.tBlinkSeq->isPlaying());

    // Step 0: only slot 0 on cell 10.
    d.dropSlotOn(0, 9);
    d.dropSlotOn(1, 10);
    EXPECT_TRUE(m.historyList.empty());
    EXPECT_FALSE(m.selPanelMgrs[0]->isUse);
    d.dropSlotOn(0, 10);
    EXPECT_EQ(m.historyList.size(), 1u);
    EXPECT_EQ(m.tutoKbn, 1);
    EXPECT_FALSE(m.tFingerImg->active);
    EXPECT_FALSE(m.tSelPanelMgrs[0]->root->active);
    EXPECT_FALSE(m.tBlinkImgs1[0]->active);
    EXPECT_TRUE(m.tutoBtn->btnImg->active);
    EXPECT_EQ(line0(m), stepText(m, 1));
    // Undo, refresh and hints stay off: they would leave the steps nothing to build on.
    EXPECT_FALSE(m.undoBtn->isEnable);
    EXPECT_FALSE(m.refreshBtn->isEnable);
    EXPECT_FALSE(m.hintBtn->isEnable);
    d.pressButton(*m.undoBtn);
    EXPECT_EQ(m.historyList.size(), 1u);

    // Steps 1 and 2 are text only.
    d.pressButton(*m.tutoBtn);
    EXPECT_EQ(m.tutoKbn, 2);
    EXPECT_EQ(line0(m), stepText(m, 2));
    d.pressButton(*m.tutoBtn);
    EXPECT_EQ(m.tutoKbn, 3);
    EXPECT_FALSE(m.tutoBtn->btnImg->active);
    EXPECT_TRUE(m.tSelPanelMgrs[1]->root->active);

    // Step 3: the single cell on cell 4.
    d.dropSlotOn(1, 8);
    EXPECT_EQ(m.historyList.size(), 1u);
    d.dropSlotOn(1, 4);
    EXPECT_EQ(m.tutoKbn, 4);
    EXPECT_TRUE(m.tSelPanelMgrs[2]->root->active);
    EXPECT_EQ(line0(m), stepText(m, 4));

    // Step 4: every drop refused until a tap, which turns the panel although level 1 does not.
    d.dropSlotOn(2, 1);
    EXPECT_EQ(m.historyList.size(), 2u);
    d.tapSlot(2);
    EXPECT_EQ(m.tutoKbn, 5);
    EXPECT_EQ(m.selPanelArray[2], 1);
    EXPECT_EQ(d.game->audio.countPlayed("game/rotate"), 1);
    d.tapSlot(2);  // no second turn
    EXPECT_EQ(m.selPanelArray[2], 1);

    // Step 5: the last drop clears the stage, but the result waits for the last two texts.
    d.dropSlotOn(2, 1);
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_EQ(m.tutoKbn, 6);
    EXPECT_FALSE(m.resultObj->active);
    EXPECT_FALSE(m.fadeShown());
    EXPECT_EQ(line0(m), stepText(m, 6));
    EXPECT_EQ(store.getString("DATA_SCORE_CAT_0", "").substr(0, 1), "1");
    d.pressButton(*m.tutoBtn);
    EXPECT_EQ(m.tutoKbn, 7);
    EXPECT_NE(store.getInt(Const::DATA_INIT, 0), 2);
    d.pressButton(*m.tutoBtn);
    EXPECT_EQ(m.tutoKbn, GameMgr::TUTO_NONE);
    EXPECT_EQ(store.getInt(Const::DATA_INIT, 0), 2);
    EXPECT_FALSE(m.tutoLayer->active);
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_TRUE(m.resultObj->active);
    EXPECT_FALSE(m.rTweetBtnImg->active);
    EXPECT_FLOAT_EQ(m.rBonusHintImg->scale.x, 0.0f);
}

// The highlighted copy over slot 2 shows the panel the slot holds, before and after the tap
// that turns it.
TEST(PlayTutorial, HighlightedCopyFollowsTheTurn) {
    PlayDriver d;
    GameMgr& m = d.open(0, 0);
    d.dropSlotOn(0, 10);
    d.pressButton(*m.tutoBtn);
    d.pressButton(*m.tutoBtn);
    d.dropSlotOn(1, 4);
    ASSERT_EQ(m.tutoKbn, 4);
    auto shownCells = [](const SelPanelMgr& v) {
        std::vector<bool> on;
        for (Node* c : v.panelImgs) on.push_back(c->active);
        return on;
    };
    const SelPanelMgr& copy = *m.tSelPanelMgrs[2];
    const SelPanelMgr& slot = *m.selPanelMgrs[2];
    EXPECT_EQ(shownCells(copy), shownCells(slot));
    const auto upright = shownCells(slot);
    d.tapSlot(2);
    ASSERT_EQ(m.selPanelArray[2], 1);
    EXPECT_NE(shownCells(slot), upright);
    EXPECT_EQ(shownCells(copy), shownCells(slot));
    EXPECT_TRUE(copy.root->activeInHierarchy());
    EXPECT_FALSE(copy.btnImg->active);  // the copy never takes the touch meant for the slot
}

TEST(PlayTutorial, RunsAgainOnEveryVisit) {
    PlayDriver d;
    initialiseProgress(d.game->store);
    d.game->store.setInt(Const::DATA_INIT, 2);
    GameMgr& m = d.open(0, 0);
    EXPECT_EQ(m.tutoKbn, 0);
    EXPECT_TRUE(m.tutoLayer->active);
    EXPECT_EQ(m.selPanelArray, (std::vector<int>{15, 0, 2}));
    PlayDriver other;
    EXPECT_EQ(other.open(0, 1).tutoKbn, GameMgr::TUTO_NONE);
    EXPECT_FALSE(other.mgr().tutoLayer->active);
}

}  // namespace
}  // namespace tangrelle::scenario
