#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "generator/PlayReplay.h"
#include "generator/StageSolver.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"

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

// The stage recipe rates candidates by search nodes (a node budget drops a candidate, nodes
// per solution orders a level), so the node count is part of the solver's output: these
// figures were taken from the solver that rated the table and must never drift, whatever
// the search does to go faster. Each stage runs as its level plays (turning, opening hint).
TEST(StageSolver, KeepsTheNodeCountsTheTableWasRatedBy) {
    // The stages as they stood in the table when these counts were taken (level, stage).
    const std::map<std::pair<int, int>, std::string> stages = {
        {{1, 9}, "4:0,0,15,0,1:2,2,2,99,2,99,99,3,99,0,99,99,1,99,4,4"},
        {{5, 16}, "6:1,24,1,2,6,2,1:5,99,1,1,1,99,5,99,99,1,99,99,98,0,0,99,2,2,3,99,99,4,99,99,3,99,4,4,99,99,99,99,4,99,6,6"},
        {{7, 56}, "7:1,2,13,7,4,7,8:4,99,1,99,99,6,99,4,99,1,99,99,6,6,4,99,99,0,0,99,6,99,3,3,99,99,2,99,99,99,3,3,99,2,98,5,5,99,99,2,2,2,99,5,5,99,99,99,99"},
        {{10, 36}, "7:16,15,7,3,21,16:99,99,2,2,99,0,0,5,5,99,2,2,99,0,99,5,99,99,99,99,0,99,5,99,1,1,1,99,99,99,99,1,99,99,99,4,4,4,99,3,3,3,99,99,4,99,99,99,99"},
        {{11, 36}, "8:0,0,3,4,14,0,4,9,1,8:99,98,99,99,99,98,9,99,0,99,2,2,2,99,9,9,99,1,98,98,99,3,99,9,5,99,99,4,98,3,99,99,98,6,99,4,99,3,98,99,99,6,99,4,4,99,7,7,98,6,98,99,99,7,7,98,98,99,98,8,8,99,99,98"},
        {{11, 59}, "8:3,0,20,26,17,1,15,6,3,1:6,6,6,99,99,5,5,99,6,99,99,2,2,99,99,99,99,7,99,2,99,99,98,4,7,7,99,2,98,4,4,4,7,98,98,98,1,99,99,99,99,99,3,3,99,0,0,0,99,99,3,3,99,99,99,99,9,9,99,99,8,8,8,99"},
    };
    struct Pinned {
        int level, stage;
        long long limit;
        long long solutions, nodes;
        bool limited;
    };
    const Pinned pinned[] = {
        {1, 9, 0, 16, 643, false},
        {5, 16, 0, 303, 22217, false},
        {5, 16, 1000, 15, 1001, true},
        {7, 56, 0, 24, 10639, false},  // opens with a hint
        {10, 36, 0, 572, 197988, false},  // turning
        {10, 36, 100000, 185, 100001, true},
        {11, 36, 0, 3362, 2792900, false},
        {11, 59, 1000, 4, 1001, true},
    };
    for (const Pinned& p : pinned) {
        SolveOptions o;
        o.turning = Const::isRotateLevel(p.level);
        o.hintFirst = StageRules::opensWithHint(p.level);
        o.nodeLimit = p.limit;
        const SolveResult r = StageSolver::solve(stage(stages.at({p.level, p.stage})), o);
        SCOPED_TRACE("level " + std::to_string(p.level) + " stage " + std::to_string(p.stage) +
                     " limit " + std::to_string(p.limit));
        EXPECT_EQ(r.solutions, p.solutions);
        EXPECT_EQ(r.nodes, p.nodes);
        EXPECT_EQ(r.limitReached, p.limited);
    }
}

// The kept solutions come in the order the search finds them (the tool prints them).
TEST(StageSolver, KeepsSolutionsInTheOrderFound) {
    const std::string text = "6:21,22,21,1,4,0:99,2,2,2,99,99,98,98,99,2,98,4,0,0,0,99,98,4,98,99,0,99,99,4,99,1,99,3,3,99,1,1,1,98,99,5";
    const std::string expected[] = {
        "6:21,22,21,1,4,0:0,0,0,99,99,4,98,98,0,99,98,4,3,3,99,99,98,4,98,99,2,2,2,99,99,1,99,99,2,99,1,1,1,98,99,5",
        "6:21,22,21,1,4,0:99,0,0,0,99,4,98,98,99,0,98,4,2,2,2,99,98,4,98,99,2,99,1,99,3,3,99,1,1,1,99,99,5,98,99,99",
        "6:21,22,21,1,4,0:99,0,0,0,99,4,98,98,99,0,98,4,2,2,2,99,98,4,98,99,2,99,1,99,5,99,99,1,1,1,99,3,3,98,99,99",
        "6:21,22,21,1,4,0:99,0,0,0,99,99,98,98,99,0,98,4,2,2,2,99,98,4,98,99,2,99,99,4,99,1,99,3,3,99,1,1,1,98,99,5",
    };
    SolveOptions o;
    o.keepSolutions = 10;
    const StageInfo info = stage(text);
    const SolveResult r = StageSolver::solve(info, o);
    EXPECT_EQ(r.solutions, 4);
    EXPECT_EQ(r.nodes, 492);
    ASSERT_EQ(r.grids.size(), 4u);
    for (std::size_t i = 0; i < r.grids.size(); ++i) {
        StageInfo solved = info;
        solved.grid = r.grids[i];
        EXPECT_EQ(solved.toString(), expected[i]) << "solution " << i;
    }
}

// The biggest stage of the table, a long search that takes many counts from the memo of
// searched subtrees: its counts must be those of a search without it, also when a node
// limit or a solution limit ends the search while counts are taken from the memo, and the
// kept grids (checked by digest) must be the first ones found.
TEST(StageSolver, SubtreesFromTheMemoCountLikeSearchedOnes) {
    struct Pinned {
        long long limit, maxSolutions;
        int keep;
        long long solutions, nodes;
        bool limited;
        uint64_t gridDigest;
    };
    const Pinned pinned[] = {
        {0, 0, 0, 281578, 75571845, false, 0x14650fb0739d0383ull},
        {30000000, 0, 0, 120838, 30000001, true, 0x14650fb0739d0383ull},
        {0, 100000, 0, 100000, 23951109, false, 0x14650fb0739d0383ull},
        {50000000, 200000, 2, 194672, 50000001, true, 0x9caa851a2fe1aa3bull},
    };
    // Level 11 stage 59 of the table (hand-made), 281,578 solutions.
    const StageInfo info = stage(
        "8:3,0,20,26,17,1,15,6,3,1:6,6,6,99,99,5,5,99,6,99,99,2,2,99,99,99,99,7,99,2,99,99,98,4,7,7,99,2,98,4,4,4,7,98,98,98,1,99,99,99,99,99,3,3,99,0,0,0,99,99,3,3,99,99,99,99,9,9,99,99,8,8,8,99");
    for (const Pinned& p : pinned) {
        SolveOptions o;
        o.turning = true;
        o.nodeLimit = p.limit;
        o.maxSolutions = p.maxSolutions;
        o.keepSolutions = p.keep;
        const SolveResult r = StageSolver::solve(info, o);
        uint64_t h = 1469598103934665603ull;
        for (const std::vector<int>& g : r.grids)
            for (int v : g) h = (h ^ (static_cast<uint64_t>(v) + 1)) * 1099511628211ull;
        SCOPED_TRACE("limit " + std::to_string(p.limit) + " max " + std::to_string(p.maxSolutions));
        EXPECT_EQ(r.solutions, p.solutions);
        EXPECT_EQ(r.nodes, p.nodes);
        EXPECT_EQ(r.limitReached, p.limited);
        EXPECT_EQ(r.grids.size(), static_cast<std::size_t>(p.keep));
        EXPECT_EQ(h, p.gridDigest);
    }
}

}  // namespace
}  // namespace tangrelle
