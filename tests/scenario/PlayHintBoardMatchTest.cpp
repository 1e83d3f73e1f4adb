// A stored hint board is restored only on the stage it was written for.
#include "PlayDriver.h"
#include "rules/ListFormats.h"

namespace tangrelle::scenario {
namespace {

constexpr int P = Const::PANEL_KBN_PANEL, B = Const::PANEL_KBN_BLOCK;
// Stage 1 of level 1 when cleared: its three pieces and every other cell blocked.
const std::vector<int> TUTORIAL_CLEARED = {B, P, P, B, P, B, B, B, B, P, P, P, B, P, B, B};

int linesContaining(const doubles::CaptureLog& log, const std::string& part) {
    return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

std::vector<int> freshBoard(const GameMgr& m) {
    std::vector<int> kinds;
    for (int g : m.hintPanelArray) kinds.push_back(g == 98 ? Const::PANEL_KBN_BLANK : Const::PANEL_KBN_NONE);
    return kinds;
}

TEST(PlayHintBoardMatch, AnotherStagesBoardReadsAsNoneWithOneLogLine) {
    // What a hint after the tutorial's clear used to leave behind for stage 1-2.
    for (int hintUse : {0, 1}) {
        PlayDriver d;
        d.open(0, 1, false);
        d.game->store.setString(Const::DATA_DEF_PANEL_INFO, joinIntList(TUTORIAL_CLEARED));
        d.game->store.setInt(Const::DATA_HINT_USE, hintUse);
        d.game->start("GameScene");
        d.game->runFor(PlayDriver::INTRO);
        GameMgr& m = d.mgr();
        EXPECT_EQ(m.stageIndexArray, freshBoard(m)) << hintUse;
        EXPECT_EQ(m.useHintCount, 0);
        EXPECT_TRUE(m.hintBtn->isEnable);
        for (int j = 0; j < m.pieceCount(); ++j) EXPECT_FALSE(m.selPanelMgrs[static_cast<size_t>(j)]->isUse);
        EXPECT_EQ(linesContaining(d.game->log, "Stored hint board does not fit"), 1);
        // The stage plays to its clear from there.
        d.placeRemaining();
        d.game->runFor(PlayDriver::RESULT);
        EXPECT_TRUE(m.resultObj->active) << hintUse;
    }
}

TEST(PlayHintBoardMatch, FreeFirstHintIsStillGivenWhenTheStoredBoardDoesNotFit) {
    PlayDriver d;
    d.open(6, 0, false);
    d.game->store.setString(Const::DATA_DEF_PANEL_INFO, joinIntList(std::vector<int>(49, B)));
    d.game->store.setInt(Const::DATA_HINT_USE, 1);
    d.game->start("GameScene");
    d.game->runFor(PlayDriver::INTRO + 0.5f);
    GameMgr& m = d.mgr();
    EXPECT_EQ(m.useHintCount, 1);
    EXPECT_TRUE(m.selPanelMgrs[static_cast<size_t>(d.slotOfPiece(0))]->isUse);
    EXPECT_FALSE(m.fadeShown());
    // The free hint wrote this stage's own board, which the next visit restores.
    d.game->start("GameScene");
    d.game->runFor(PlayDriver::INTRO + 0.5f);
    EXPECT_EQ(d.mgr().useHintCount, 1);
    EXPECT_EQ(linesContaining(d.game->log, "Stored hint board does not fit"), 1);
}

}  // namespace
}  // namespace tangrelle::scenario
