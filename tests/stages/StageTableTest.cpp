#include <gtest/gtest.h>

#include <map>
#include <set>

#include "generator/DuplicateReport.h"
#include "generator/PlayReplay.h"
#include "generator/StageSolver.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"
#include "rules/StageTableCheck.h"

namespace tangrelle {
namespace {

// The hand-made rows: they stay as they are and where they are.
bool handMade(int level, int stage) {
    return level <= 1 || (level == 2 && stage == 0) || (level == 3 && stage == 0) ||
           (level == 11 && stage == 59);
}

StageInfo decode(int level, int stage) {
    std::string error;
    auto info = parseStageInfo(MondaiConst::retStageInfo(level, stage), error);
    EXPECT_TRUE(info) << level << " " << stage << ": " << error;
    return info.value_or(StageInfo{});
}

TEST(StageTable, EveryStageKeepsEveryRule) {
    std::vector<std::pair<int, std::string>> lines;
    int n = 0;
    for (const std::string& line : StageTableCheck::dumpBuiltIn()) lines.emplace_back(++n, line);
    ASSERT_EQ(lines.size(), 750u);
    for (const LineFault& f : StageTableCheck::check(lines))
        ADD_FAILURE() << "line " << f.line << " (" << lines[static_cast<std::size_t>(f.line - 1)].second
                      << "): " << f.error;
}

TEST(StageTable, HandMadeRowsAreUnchanged) {
    EXPECT_EQ(MondaiConst::retStageInfo(0, 0), "4:15,0,2:99,2,2,99,1,99,99,99,99,0,0,0,99,0,99,99");
    EXPECT_EQ(MondaiConst::retStageInfo(1, 9), "4:0,0,15,0,1:2,2,2,99,2,99,99,3,99,0,99,99,1,99,4,4");
    EXPECT_EQ(MondaiConst::retStageInfo(2, 0),
              "5:2,16,18,22:99,1,1,99,99,0,99,1,99,2,0,99,1,99,2,99,3,99,2,2,3,3,3,99,99");
    EXPECT_EQ(MondaiConst::retStageInfo(3, 0),
              "5:26,19,1,0,0:4,99,99,0,0,99,3,99,0,0,98,99,1,99,99,99,99,1,1,1,2,2,98,99,99");
    EXPECT_EQ(MondaiConst::retStageInfo(11, 59),
              "8:3,0,20,26,17,1,15,6,3,1:6,6,6,99,99,5,5,99,6,99,99,2,2,99,99,99,99,7,99,2,99,99,98,4,7,7,"
              "99,2,98,4,4,4,7,98,98,98,1,99,99,99,99,99,3,3,99,0,0,0,99,99,3,3,99,99,99,99,9,9,99,99,8,8,"
              "8,99");
}

// Among the generated stages of a level no two use the same pieces (in any orientation),
// and none repeats the pieces of the level's hand-made row either.
TEST(StageTable, NewStagesOfALevelUseDifferentPieces) {
    for (int level = 2; level < Const::CATEGORY_COUNT; ++level) {
        std::vector<std::string> stages;
        for (int s = 0; s < Const::retMondaiCount(level); ++s) stages.push_back(MondaiConst::retStageInfo(level, s));
        EXPECT_EQ(DuplicateReport::check(level, stages), std::vector<std::string>{}) << "level " << level;
    }
}

// The generated set covers the level's piece and hole ranges reasonably: both ends of the
// piece range and at least half of the hole values appear.
TEST(StageTable, NewStagesSpanTheLevelRanges) {
    for (int level = 2; level < Const::CATEGORY_COUNT; ++level) {
        const LevelRule rule = *StageRules::levelRule(level);
        std::set<int> pieces, holes;
        for (int s = 0; s < Const::retMondaiCount(level); ++s) {
            if (handMade(level, s)) continue;
            const StageInfo info = decode(level, s);
            pieces.insert(info.pieceCount());
            holes.insert(info.holeCount());
        }
        EXPECT_EQ(*pieces.begin(), rule.minPieces) << "level " << level;
        EXPECT_EQ(*pieces.rbegin(), rule.maxPieces) << "level " << level;
        EXPECT_GE(static_cast<int>(holes.size()) * 2, rule.maxHoles - rule.minHoles + 1) << "level " << level;
    }
}

// A level's stages reach both ends of its hole range: the fewest (a board without holes
// in every level) and the most.
TEST(StageTable, EveryLevelReachesBothEndsOfItsHoleRange) {
    for (int level = 0; level < Const::CATEGORY_COUNT; ++level) {
        const LevelRule rule = *StageRules::levelRule(level);
        std::set<int> holes;
        for (int s = 0; s < Const::retMondaiCount(level); ++s) holes.insert(decode(level, s).holeCount());
        EXPECT_EQ(*holes.begin(), rule.minHoles) << "level " << level + 1;
        EXPECT_EQ(*holes.rbegin(), rule.maxHoles) << "level " << level + 1;
    }
}

// Every stage can be played through as listed with the play screen's rules, and the solver
// finds at least one finished board under the level's own conditions (turning, the opening
// hint). Inside each level the generated stages go from easier to harder: search nodes per
// solution never fall.
TEST(StageTable, EveryStageIsSolvableAndLevelsGetHarder) {
    for (int level = 0; level < Const::CATEGORY_COUNT; ++level) {
        double last = 0.0;
        for (int s = 0; s < Const::retMondaiCount(level); ++s) {
            const StageInfo info = decode(level, s);
            const int turned = StageRules::turnedPieceOf(level, s);
            EXPECT_EQ(PlayReplay::replayListedSolution(info, turned), "") << level << " " << s;
            SolveOptions o;
            o.turning = Const::isRotateLevel(level) || turned >= 0;
            o.hintFirst = StageRules::opensWithHint(level);
            const SolveResult r = StageSolver::solve(info, o);
            ASSERT_GE(r.solutions, 1) << level << " " << s;
            if (handMade(level, s)) continue;
            const double difficulty = static_cast<double>(r.nodes) / static_cast<double>(r.solutions);
            EXPECT_GE(difficulty, last) << "level " << level << " stage " << s << " is easier than the one before";
            last = difficulty;
        }
    }
}

}  // namespace
}  // namespace tangrelle
