/*
 * Checks how comma-separated integer lists are read and written, and how a level's stored clear
 * codes and latest stage are brought into range, each through a table of independent cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rules/ListFormats.h"

namespace tangrelle {
namespace {

// Stands in for a field that cannot be read. No list parsed below holds -7 as a real number, so a
// fallback cannot pass for a parsed value.
constexpr int BAD = -7;

TEST(IntList, ParseAndJoin) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    // A bad field costs only itself: its neighbours keep their values and places, and "," counts
    // as two fields. Spaces, a plus sign, fractions, hex and numbers beyond int are refused.
    const Case cases[] = {
        {"", {}},
        {"0", {0}},
        {"1,0,1", {1, 0, 1}},
        {"5,20,745", {5, 20, 745}},
        {"-1,3", {-1, 3}},
        {"0,,1", {0, BAD, 1}},
        {",", {BAD, BAD}},
        {"1,", {1, BAD}},
        {"x", {BAD}},
        {" 1,2", {BAD, 2}},
        {"1 ,2", {BAD, 2}},
        {"+1", {BAD}},
        {"1.5", {BAD}},
        {"0x1", {BAD}},
        {"99999999999", {BAD}},
        {"2147483647,-2147483648", {INT_MAX, INT_MIN}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseIntList(c.text, BAD), c.values) << c.text;

    EXPECT_EQ(joinIntList({}), "");
    EXPECT_EQ(joinIntList({7}), "7");
    EXPECT_EQ(joinIntList({1, 0, -1, 750}), "1,0,-1,750");
    const std::vector<int> list = {0, 1, 1, 0, 3};
    EXPECT_EQ(parseIntList(joinIntList(list)), list);
}

TEST(ClearList, ReadsAsOneZeroOrOnePerStage) {
    struct Case {
        std::vector<int> stored;
        int count;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {{}, 3, {0, 0, 0}},            // nothing stored yet
        {{1, 0}, 4, {1, 0, 0, 0}},     // short: the missing stages are not cleared
        {{1, 1, 1, 1}, 2, {1, 1}},     // long: cut to the level
        {{2, -1, 1, -7}, 4, {0, 0, 1, 0}},  // unknown codes and damaged entries
        {{1}, 0, {}},
        {{1}, -3, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(normaliseClearCodes(c.stored, c.count), c.codes) << c.count;
}

TEST(LatestStage, OutsideTheLevelReadsAsTheFirstStageNotCleared) {
    struct Case {
        int latest;
        std::vector<int> codes;
        int expected;
    };
    // A stored 3 for three stages is one past the last index, so the codes 1, 0, 0 decide and the
    // first 0, at index 1, is the answer. With no 0 left the answer is -1.
    const Case cases[] = {
        {0, {0, 0, 0}, 0},
        {2, {1, 1, 0}, 2},
        {-1, {1, 1, 1}, -1},  // every stage cleared
        {-1, {1, 0, 1}, -1},  // kept as stored: -1 is a value the game writes
        {3, {1, 0, 0}, 1},
        {-2, {1, 1, 0}, 2},
        {INT_MAX, {1, 1, 1}, -1},
        {INT_MIN, {0, 1}, 0},
        {0, {}, -1},          // a level without stages has no open stage
    };
    for (const Case& c : cases) EXPECT_EQ(normaliseLatest(c.latest, c.codes), c.expected) << c.latest;
}

}  // namespace
}  // namespace tangrelle
