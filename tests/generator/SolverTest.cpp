#include <gtest/gtest.h>

#include <set>

#include "catalogue/MondaiConst.h"
#include "generator/PlayReplay.h"
#include "generator/StageInfo.h"
#include "generator/StageSolver.h"

namespace tangrelle {
namespace {

StageInfo stage(const std::string& text) {
    std::string error;
    auto info = parseStageInfo(text, error);
    EXPECT_TRUE(info) << text << ": " << error;
    return info.value_or(StageInfo{});
}

// The mask solver must count exactly the boards that replaying every placement order with
// the play screen's rules reaches: all 4 x 4 stages and the first 5 x 5 ones, with and
// without turning and with piece 0 standing first.
TEST(StageSolver, AgreesWithReplayingEveryPlacementOrder) {
    struct Mode { bool turning, hint; };
    const Mode modes[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (int level = 0; level <= 3; ++level) {
        for (int s = 0; s < (level < 2 ? 10 : 3); ++s) {
            const StageInfo info = stage(MondaiConst::retStageInfo(level, s));
            if (level >= 2 && info.pieceCount() > 5) continue;  // the replay grows as k!
            for (const Mode& m : modes) {
                SolveOptions o;
                o.turning = m.turning;
                o.hintFirst = m.hint;
                const SolveResult fast = StageSolver::solve(info, o);
                const SolveResult play = PlayReplay::countByPlay(info, o);
                EXPECT_EQ(fast.solutions, play.solutions)
                    << "level " << level << " stage " << s << " turning " << m.turning << " hint " << m.hint;
            }
        }
    }
}

TEST(StageSolver, CountsBoardsNotPlacementOrders) {
    // Two of the pieces are single cells: swapping them makes no new board, so every
    // counted solution is a different grid.
    const StageInfo info = stage("4:2,0,0:0,99,1,99,0,99,99,99,99,2,99,99,99,99,99,99");
    SolveOptions o;
    o.keepSolutions = 1000;
    const SolveResult r = StageSolver::solve(info, o);
    EXPECT_EQ(r.solutions, static_cast<long long>(r.grids.size()));
    std::set<std::vector<int>> distinct(r.grids.begin(), r.grids.end());
    EXPECT_EQ(distinct.size(), r.grids.size());
    EXPECT_EQ(r.solutions, PlayReplay::countByPlay(info, {}).solutions);
    for (const auto& g : r.grids) {
        StageInfo solved = info;
        solved.grid = g;
        EXPECT_EQ(PlayReplay::replayListedSolution(solved), "") << solved.toString();
    }
}

TEST(StageSolver, LimitsEndTheSearchEarly) {
    const StageInfo info = stage(MondaiConst::retStageInfo(1, 9));
    SolveOptions all;
    all.turning = true;
    const SolveResult full = StageSolver::solve(info, all);
    ASSERT_GT(full.solutions, 1);
    EXPECT_FALSE(full.limitReached);

    SolveOptions limited = all;
    limited.nodeLimit = full.nodes / 4;
    const SolveResult part = StageSolver::solve(info, limited);
    EXPECT_TRUE(part.limitReached);
    EXPECT_LE(part.solutions, full.solutions);
    EXPECT_LE(part.nodes, limited.nodeLimit + 1);

    SolveOptions first = all;
    first.maxSolutions = 1;
    const SolveResult one = StageSolver::solve(info, first);
    EXPECT_EQ(one.solutions, 1);
    EXPECT_LT(one.nodes, full.nodes);
}

TEST(StageSolver, TheTutorialStageNeedsItsTurn) {
    // Its piece 2 lies flat but is listed upright: replayed as listed it fails, with the
    // tutorial's tap it plays through.
    const StageInfo info = stage(MondaiConst::retStageInfo(0, 0));
    EXPECT_NE(PlayReplay::replayListedSolution(info), "");
    EXPECT_EQ(PlayReplay::replayListedSolution(info, 2), "");
    SolveOptions turning;
    turning.turning = true;
    EXPECT_GE(StageSolver::solve(info, turning).solutions, 1);
}

}  // namespace
}  // namespace tangrelle
