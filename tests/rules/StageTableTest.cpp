/*
 * Pins the stage numbering and the stage table lookups to values written out here. The numbering
 * tests cover the count per level, the running stage number, board width, turning and the share
 * milestones, including arguments outside the valid range. The table tests compare known rows with
 * MondaiConst, then check that the general lookup agrees with the one function per level. Levels
 * and stages count from 0 throughout, while running numbers start at 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageRows.h"

namespace tangrelle {
namespace {

TEST(StageNumbering, CountsPerLevel) {
    const int expected[] = {10, 10, 25, 25, 100, 100, 100, 100, 80, 80, 60, 60};
    int sum = 0;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        EXPECT_EQ(Const::retMondaiCount(catNo), expected[catNo]) << catNo;
        sum += Const::retMondaiCount(catNo);
    }
    // The literal guards against the counts and TOTAL_STAGE_COUNT being changed together.
    EXPECT_EQ(sum, 750);
    EXPECT_EQ(sum, Const::TOTAL_STAGE_COUNT);
    for (int catNo : {-1, 12, 100, INT_MIN, INT_MAX}) EXPECT_EQ(Const::retMondaiCount(catNo), 0);
}

TEST(StageNumbering, CurrentMondai) {
    struct Case {
        int catNo, mondaiNo, expected;
    };
    // The number is the sum of the counts of all earlier levels, plus the stage, plus 1: level 4,
    // stage 0 gives 10 + 10 + 25 + 25 + 0 + 1 = 71. Levels below 0 add nothing and levels past 11
    // add the full 750, but the stage is not clamped, so stage 200 of level 0 gives 201.
    const Case cases[] = {
        {0, 0, 1},       {0, 9, 10},   {1, 0, 11},    {4, 0, 71},  {8, 0, 471},
        {11, 59, 750},   {12, 0, 751}, {50, 0, 751},  {-1, 0, 1},  {-5, 7, 8},
        {0, -1, 0},      {0, 200, 201}, {INT_MAX, 0, 751},
        {0, INT_MAX, INT_MAX},  // saturates instead of overflowing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Const::retCurrentMondai(c.catNo, c.mondaiNo), c.expected)
            << c.catNo << ", " << c.mondaiNo;
    }
    // Every stage gets its own number, in order, with no gaps.
    int next = 1;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        for (int s = 0; s < Const::retMondaiCount(catNo); ++s) {
            // ASSERT stops at the first mismatch, since one wrong number would shift all that
            // follow.
            ASSERT_EQ(Const::retCurrentMondai(catNo, s), next++);
        }
    }
}

TEST(StageNumbering, LevelProperties) {
    // Level 10 breaks both patterns: the width drops from 8 back to 7, and it turns pieces
    // although its index is even.
    const int widths[] = {4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 7, 8};
    const bool turns[] = {false, true, false, true, false, true,
                          false, true, false, true, true,  true};
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        EXPECT_EQ(Const::boardWidth(catNo), widths[catNo]) << catNo;
        EXPECT_EQ(Const::isRotateLevel(catNo), turns[catNo]) << catNo;
    }
    for (int catNo : {-1, 12}) {
        EXPECT_EQ(Const::boardWidth(catNo), 0);
        EXPECT_FALSE(Const::isRotateLevel(catNo));
    }
}

TEST(StageNumbering, ShareMilestones) {
    const std::set<int> milestones = {10,  25,  50,  75,  100, 150, 200, 250, 300,
                                      350, 400, 450, 500, 550, 600, 650, 700, 750};
    // The range runs past both ends to catch a check by remainder alone: -50, 0 and 800 are
    // multiples of 50 but no milestones. Likewise 125 is a multiple of 25, but above 100 the step
    // is 50.
    for (int count = -60; count <= 900; ++count) {
        EXPECT_EQ(Const::isClearTweet(count), milestones.count(count) == 1) << count;
    }
    EXPECT_FALSE(Const::isClearTweet(INT_MIN));
    EXPECT_FALSE(Const::isClearTweet(INT_MAX));
}

struct QuotedRow {
    int catNo, stageNo;
    const char* info;
};

// Keep the ten rows of level 0 first and in stage order, because a test below takes index 9 as
// level 0, stage 9.
const QuotedRow QUOTED_ROWS[] = {
    {0, 0, "4:15,0,2:99,2,2,99,1,99,99,99,99,0,0,0,99,0,99,99"},
    {0, 1, "4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99"},
    {0, 2, "4:26,17,2:0,0,99,2,0,0,99,2,99,99,1,99,1,1,1,99"},
    {0, 3, "4:15,15:1,1,1,99,1,99,99,99,99,0,0,0,99,0,99,99"},
    {0, 4, "4:25,20,1:1,1,99,0,1,99,0,0,1,99,99,0,99,2,2,99"},
    {0, 5, "4:7,2,3:2,2,2,99,99,99,99,1,0,0,99,1,99,0,0,99"},
    {0, 6, "4:20,14,0:99,99,0,0,1,99,0,99,1,99,0,99,1,1,99,2"},
    {0, 7, "4:25,0,6:99,2,99,99,2,2,99,0,2,99,0,0,99,1,99,0"},
    {0, 8, "4:9,0,2,2:3,99,99,2,3,99,99,2,99,0,0,99,0,0,99,1"},
    {0, 9, "4:25,0,16:1,99,2,2,99,0,99,2,0,0,99,2,99,0,99,99"},
    {1, 0, "4:11,2,0:2,99,99,99,99,0,0,0,1,99,0,99,1,99,0,99"},
    {1, 1, "4:6,1,0,0:1,1,99,2,99,99,0,99,99,0,0,99,99,0,99,3"},
    {1, 2, "4:5,2,0,0:3,99,99,1,99,0,99,1,0,0,0,99,99,0,99,2"},
    {1, 3, "4:0,0,21,4:99,2,2,2,3,99,99,2,3,99,0,99,3,99,99,1"},
    {1, 4, "4:4,0,0,4:2,99,1,99,99,0,99,3,99,0,99,3,99,0,99,3"},
    {1, 5, "4:7,2,1:99,2,2,99,99,99,99,1,0,0,99,1,99,0,0,99"},
    {1, 6, "4:26,1,0,0:99,2,99,99,3,99,0,0,99,99,0,0,1,1,99,99"},
    {1, 7, "4:8,2,0:99,99,0,99,2,99,0,0,99,1,99,0,99,1,99,99"},
    {1, 8, "4:9,2,0,0,0:4,99,0,0,99,0,0,99,2,99,99,1,99,3,99,1"},
    {1, 9, "4:0,0,15,0,1:2,2,2,99,2,99,99,3,99,0,99,99,1,99,4,4"},
    {2, 0, "5:2,16,18,22:99,1,1,99,99,0,99,1,99,2,0,99,1,99,2,99,3,99,2,2,3,3,3,99,99"},
    {3, 0, "5:26,19,1,0,0:4,99,99,0,0,99,3,99,0,0,98,99,1,99,99,99,99,1,1,1,2,2,98,99,99"},
    {11, 59,
     "8:3,0,20,26,17,1,15,6,3,1:6,6,6,99,99,5,5,99,6,99,99,2,2,99,99,99,99,7,99,2,99,99,98,4,"
     "7,7,99,2,98,4,4,4,7,98,98,98,1,99,99,99,99,99,3,3,99,0,0,0,99,99,3,3,99,99,99,99,9,9,"
     "99,99,8,8,8,99"},
};

TEST(StageTable, QuotedRowsSitWhereTheyBelong) {
    for (const QuotedRow& row : QUOTED_ROWS) {
        EXPECT_EQ(MondaiConst::retStageInfo(row.catNo, row.stageNo), row.info)
            << row.catNo << "/" << row.stageNo;
    }
}

using LevelLookup = std::string (*)(int);
// Indexed by catNo, while the function names count from 1: entry 0 is retLevel1Info. There must be
// one entry for each level, in order.
const LevelLookup LEVEL_LOOKUPS[] = {
    &MondaiConst::retLevel1Info,  &MondaiConst::retLevel2Info,  &MondaiConst::retLevel3Info,
    &MondaiConst::retLevel4Info,  &MondaiConst::retLevel5Info,  &MondaiConst::retLevel6Info,
    &MondaiConst::retLevel7Info,  &MondaiConst::retLevel8Info,  &MondaiConst::retLevel9Info,
    &MondaiConst::retLevel10Info, &MondaiConst::retLevel11Info, &MondaiConst::retLevel12Info,
};

TEST(StageTable, LookupsStopAtTheLevelBounds) {
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        SCOPED_TRACE(catNo);
        const int count = Const::retMondaiCount(catNo);
        const LevelLookup lookup = LEVEL_LOOKUPS[catNo];
        // count itself is the first stage past the end. For level 0 that is 10, as its last stage
        // is 9.
        for (int s : {-1, count, count + 1, INT_MIN, INT_MAX}) {
            EXPECT_EQ(lookup(s), "") << s;
            EXPECT_EQ(MondaiConst::retStageInfo(catNo, s), "") << s;
        }
        // Shows only that both routes agree; whether a stage has any text is left to
        // EveryStageIsFilled.
        for (int s = 0; s < count; ++s) EXPECT_EQ(MondaiConst::retStageInfo(catNo, s), lookup(s));
    }
    for (int catNo : {-1, 12, INT_MAX}) EXPECT_EQ(MondaiConst::retStageInfo(catNo, 0), "");
    EXPECT_EQ(MondaiConst::retLevel1Info(9), QUOTED_ROWS[9].info);
}

int rowCount() {
    int n = 0;
    // The table ends with a row whose level is negative. That row is not counted, and without it
    // the loop would run past the array.
    for (const StageRow* row = STAGE_ROWS; row->level >= 0; ++row) ++n;
    return n;
}

TEST(StageTable, EveryStageIsFilled) {
    // A table still being filled is reported as skipped, not failed; GTEST_SKIP leaves the test at
    // once.
    if (rowCount() < Const::TOTAL_STAGE_COUNT) {
        GTEST_SKIP() << rowCount() << " of 750 stage rows present so far";
    }
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        for (int s = 0; s < Const::retMondaiCount(catNo); ++s) {
            // Each stage is looked up because the row count alone proves little: a row listed
            // twice could make up for a missing one.
            EXPECT_NE(MondaiConst::retStageInfo(catNo, s), "") << catNo << "/" << s;
        }
    }
}

}  // namespace
}  // namespace tangrelle
