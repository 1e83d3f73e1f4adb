#include <gtest/gtest.h>

#include "generator/DuplicateReport.h"

namespace tangrelle {
namespace {

TEST(DuplicateReport, PairsOfTheSamePiecesRegardlessOfOrientation) {
    const std::vector<std::string> stages = {
        "4:1,14,0:...",      // domino, L, single
        "4:0,2,16:...",      // the same pieces turned and reordered
        "4:1,18,0:...",      // J instead of L
        "4:14,0,1,1:...",    // one piece more
        "4:17,0,2:...",      // the same as the first again
    };
    EXPECT_EQ(DuplicateReport::familyList(stages[1]), (std::vector<int>{0, 1, 14}));
    EXPECT_EQ(DuplicateReport::check(11, stages),
              (std::vector<std::string>{"11:0 = 11:1", "11:0 = 11:4", "11:1 = 11:4"}));
    EXPECT_TRUE(DuplicateReport::check(3, {"5:1,2:", "5:3,4:"}).empty());
}

}  // namespace
}  // namespace tangrelle
