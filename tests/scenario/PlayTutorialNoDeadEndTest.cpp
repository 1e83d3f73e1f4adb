// The tutorial cannot be steered into a state without a way on: in every step, every drop
// it does not ask for (every slot on every cell), every tap but the one it asks for, and
// HINT, UNDO and REFRESH change nothing; the steps then still lead to the clear, and the
// next stage opens clean.
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

// What a stray input could change.
struct TutorialState {
    int tutoKbn;
    std::vector<int> board;
    size_t placements;
    std::vector<int> tray;
    std::vector<bool> used;
    int useHintCount, hintRemainCount;
    bool storedBoard;

    static TutorialState of(PlayDriver& d) {
        GameMgr& m = d.mgr();
        std::vector<bool> used;
        for (int j = 0; j < m.pieceCount(); ++j) used.push_back(m.selPanelMgrs[static_cast<size_t>(j)]->isUse);
        return {m.tutoKbn, m.stageIndexArray, m.historyList.size(), m.selPanelArray, used,
                m.useHintCount, m.hintRemainCount, d.game->store.has(Const::DATA_DEF_PANEL_INFO)};
    }
    bool operator==(const TutorialState&) const = default;
};

struct Asked {
    int slot = -1, cell = -1;
};

// Tries everything but the step's own action and expects no change from any of it.
void tryEverythingElse(PlayDriver& d, Asked asked, bool tapAsked) {
    GameMgr& m = d.mgr();
    const TutorialState before = TutorialState::of(d);
    const int step = m.tutoKbn;
    for (int slot = 0; slot < 3; ++slot) {
        for (int cell = 0; cell < 16; ++cell) {
            if (slot == asked.slot && cell == asked.cell) continue;
            d.dropSlotOn(slot, cell);
            ASSERT_TRUE(TutorialState::of(d) == before) << "step " << step << ": slot " << slot << " on cell " << cell;
        }
        // Let go beside the board.
        d.game->dragTo(d.slotWorld(slot), d.cellWorld(3) + Vec2{200, 0}, 4);
        d.game->runFor(PlayDriver::PLACEMENT);
        ASSERT_TRUE(TutorialState::of(d) == before) << "step " << step << ": slot " << slot << " off the board";
        if (!tapAsked) {
            d.tapSlot(slot);
            d.game->runFor(0.1f);
            ASSERT_TRUE(TutorialState::of(d) == before) << "step " << step << ": tap on slot " << slot;
        }
    }
    for (BtnMgr* b : {m.hintBtn.get(), m.undoBtn.get(), m.refreshBtn.get()}) {
        // They also look off, so that nobody presses them expecting something.
        EXPECT_FALSE(b->isEnable) << "step " << step << ": " << b->btnName;
        EXPECT_FLOAT_EQ(b->btnImg->color.a, BtnMgr::DISABLED_ALPHA) << "step " << step << ": " << b->btnName;
        d.pressButton(*b);
        d.game->runFor(0.6f);
        ASSERT_TRUE(TutorialState::of(d) == before) << "step " << step << ": " << b->btnName;
    }
    EXPECT_FALSE(m.movieLayer->active) << step;
}

TEST(PlayTutorialNoDeadEnd, EveryStrayInputInEveryStepChangesNothing) {
    PlayDriver d;
    d.game->store.setInt(Const::DATA_HINT_COUNT, 5);
    GameMgr& m = d.open(0, 0);

    ASSERT_EQ(m.tutoKbn, 0);
    tryEverythingElse(d, {0, 10}, false);
    d.dropSlotOn(0, 10);
    ASSERT_EQ(m.tutoKbn, 1);
    tryEverythingElse(d, {}, false);
    d.pressButton(*m.tutoBtn);
    ASSERT_EQ(m.tutoKbn, 2);
    tryEverythingElse(d, {}, false);
    d.pressButton(*m.tutoBtn);
    ASSERT_EQ(m.tutoKbn, 3);
    tryEverythingElse(d, {1, 4}, false);
    d.dropSlotOn(1, 4);
    ASSERT_EQ(m.tutoKbn, 4);
    tryEverythingElse(d, {}, true);
    d.tapSlot(2);
    ASSERT_EQ(m.tutoKbn, 5);
    tryEverythingElse(d, {2, 1}, false);
    d.dropSlotOn(2, 1);
    d.game->runFor(PlayDriver::RESULT);
    ASSERT_EQ(m.tutoKbn, 6);
    tryEverythingElse(d, {}, false);
    d.pressButton(*m.tutoBtn);
    ASSERT_EQ(m.tutoKbn, 7);
    tryEverythingElse(d, {}, false);
    d.pressButton(*m.tutoBtn);
    ASSERT_EQ(m.tutoKbn, GameMgr::TUTO_NONE);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_INIT, 0), 2);
    EXPECT_EQ(m.hintRemainCount, 5);

    // The result, then stage 1-2 exactly as a first visit would show it.
    d.game->runFor(PlayDriver::RESULT);
    ASSERT_TRUE(m.resultObj->active);
    EXPECT_FALSE(d.game->store.has(Const::DATA_DEF_PANEL_INFO));
    EXPECT_FALSE(d.game->store.has(Const::DATA_HINT_USE));
    d.pressButton(*m.rNextBtn);
    d.game->runFor(2.05f + PlayDriver::INTRO);
    ASSERT_EQ(m.selStageNo, 1);
    std::vector<int> fresh;
    for (int g : m.hintPanelArray) fresh.push_back(g == 98 ? Const::PANEL_KBN_BLANK : Const::PANEL_KBN_NONE);
    EXPECT_EQ(m.stageIndexArray, fresh);
    EXPECT_EQ(m.useHintCount, 0);
    EXPECT_TRUE(m.historyList.empty());
    EXPECT_TRUE(m.hintBtn->isEnable);
    EXPECT_FALSE(m.fadeShown());
    for (int j = 0; j < m.pieceCount(); ++j) EXPECT_FALSE(m.selPanelMgrs[static_cast<size_t>(j)]->isUse) << j;
    // Past the tutorial, undo looks and works as usual.
    d.placePiece(0);
    ASSERT_EQ(m.historyList.size(), 1u);
    EXPECT_TRUE(m.undoBtn->isEnable);
    EXPECT_FLOAT_EQ(m.undoBtn->btnImg->color.a, 1.0f);
    d.pressButton(*m.undoBtn);
    d.game->runFor(0.6f);
    EXPECT_TRUE(m.historyList.empty());
    EXPECT_FLOAT_EQ(m.undoBtn->btnImg->color.a, BtnMgr::DISABLED_ALPHA);
    d.placeRemaining();
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_TRUE(m.resultObj->active);
}

}  // namespace
}  // namespace tangrelle::scenario
