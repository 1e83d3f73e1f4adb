/*
 * Checks stage strings of the form width:pieces:grid at three levels. parseStageInfo turns the
 * text into a stage or fills an error that names the field; StageRules takes a parsed stage and
 * returns an empty string or a description of the broken rule; StageTableCheck reads whole table
 * lines, with or without a level and stage in front, and lists the faulty ones. The rule checks
 * need a parsed stage, so their tests first assert that parsing worked. Expected texts are
 * fragments searched for in the message, so its other words may change.
 */
#include <gtest/gtest.h>

#include "rules/StageInfo.h"
#include "rules/StageRules.h"
#include "rules/StageTableCheck.h"

namespace tangrelle {
namespace {

// Width 4, then panels 1, 20 and 1 for pieces 0, 1 and 2, then 16 cells row by row. A cell holds
// the index of the piece on it, 98 for a hole or 99 for a cell left free; here piece 0 lies on
// cells 6 and 7.
constexpr const char* GOOD = "4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99";

TEST(StageInfo, DecodesAGoodString) {
    std::string error;
    const auto info = parseStageInfo(GOOD, error);
    // ASSERT rather than EXPECT, because the lines below dereference info.
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->width, 4);
    EXPECT_EQ(info->panels, (std::vector<int>{1, 20, 1}));
    EXPECT_EQ(info->grid.size(), 16u);
    EXPECT_EQ(info->toString(), GOOD);
    EXPECT_EQ(StageRules::checkInvariants(*info), "");
}

// Malformed strings: each gets a message naming the field, never a crash.
TEST(StageInfo, BadStringsNameTheirFault) {
    struct Case { std::string text; const char* expected; };
    // Fields and piece items are numbered from 1, grid entries from 0: changing GOOD's 20 breaks
    // item 2, changing its last cell breaks entry 15. With three pieces a cell may hold only 0, 1,
    // 2, 98 or 99, so both 3 and 97 are refused.
    const Case cases[] = {
        {"", "expected 3 fields"},
        {"4:1,20,1", "expected 3 fields"},
        {"4:1:2:3", "found 4"},
        {"x:1,20,1:1", "field 1 (width): \"x\""},
        {"-4:1,1:1", "field 1 (width)"},
        {"3:0,0:99,0,99,1,99,99,99,99,99", "3 is outside 4..8"},
        {"9:0,0:1", "9 is outside 4..8"},
        {"44444:0,0:1", "field 1 (width)"},
        {"4:1,a,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99", "field 2 (pieces): item 2 \"a\""},
        {"4:1,,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99", "item 2 \"\""},
        {"4:1,27,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99", "27, not a panel number"},
        {"4:1,99999,1:1", "item 2"},
        {"4:0:0,99,99,99,99,99,99,99,99,99,99,99,99,99,99,99", "1 pieces, expected 2..11"},
        {"4:0,0,0,0,0,0,0,0,0,0,0,0:0,1,2,3,4,5,6,7,8,9,10,11,99,99,99,99", "12 pieces"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2", "15 entries, expected 16"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99,99", "17 entries"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,x", "entry 15 \"x\""},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,97", "entry 15 is 97"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,3,3,99", "entry 13 is 3"},
        {"4:1,20,1:1,1,99,99,1,99,99,99,1,99,99,99,99,2,2,99", "piece 0 (panel 1) covers no cell"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,-1", "entry 15 \"-1\""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the search of
        // the next.
        std::string error;
        EXPECT_FALSE(parseStageInfo(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(StageInfo, BadStageLinesNameTheirField) {
    struct Case { std::string line; const char* expected; };
    // A line has one field (the bare stage string) or three; two and four are refused. The bound
    // on STAGE follows the level: 10 is too high on level 0, while level 4 runs to 99.
    const Case cases[] = {
        {"0 1", "found 2 fields"},
        {"0 1 2 3", "found 4 fields"},
        {"a 1 4:1,1:1", "LEVEL \"a\""},
        {"12 0 4:1,1:1", "LEVEL 12 is outside 0..11"},
        {"0 b 4:1,1:1", "STAGE \"b\""},
        {"0 10 4:1,1:1", "STAGE 10 is outside 0..9"},
        {"4 100 4:1,1:1", "outside 0..99"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StageTableCheck::parseLine(c.line, error)) << c.line;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    const auto bare = StageTableCheck::parseLine(GOOD, error);
    ASSERT_TRUE(bare);
    // Level -1 marks a line that gave no level and stage.
    EXPECT_EQ(bare->level, -1);
    const auto full = StageTableCheck::parseLine(std::string("0 1 ") + GOOD, error);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->level, 0);
    EXPECT_EQ(full->stage, 1);
}

// Well-formed strings that break a rule of the solution.
TEST(StageRules, BrokenSolutionsAreFound) {
    struct Case { std::string text; int turned; const char* expected; };
    // These strings have to parse, so each fault lies in the layout and not in the format. In the
    // third case cell 2 is a 99 whose neighbours 1, 3 and 6 are 99 too. In the fourth, piece 0
    // covers cells 0 and 4, one above the other, where panel 1 needs two side by side.
    const Case cases[] = {
        // Pieces 0 and 1 share the edge between cells 1 and 2.
        {"4:1,1:0,0,1,1,99,99,99,99,99,99,99,99,99,99,99,99", -1, "share an edge"},
        // Piece 1 lies apart from piece 0, beyond holes.
        {"4:0,0:0,99,98,98,99,98,98,98,98,98,98,98,98,98,98,1", -1, "not joined"},
        // Cell 15 touches no piece along an edge.
        {"4:0,0:0,99,99,99,99,1,99,99,99,99,99,99,99,99,99,99", -1, "cell 2 is 99"},
        // Piece 0 is an upright domino listed as a flat one.
        {"4:1,0:0,99,99,99,0,99,99,99,99,1,99,99,99,99,99,99", -1, "shape of panel 1"},
        // Piece 0's cells are not even one piece.
        {"4:1,0:0,99,0,99,99,1,99,99,99,99,99,99,99,99,99,99", -1, "shape of panel 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto info = parseStageInfo(c.text, error);
        ASSERT_TRUE(info) << c.text << ": " << error;
        // A turned value of -1 excuses no piece from matching its listed panel.
        const std::string fault = StageRules::checkInvariants(*info, c.turned);
        EXPECT_NE(fault.find(c.expected), std::string::npos) << c.text << " -> " << fault;
    }
}

// Piece 2 is listed as panel 2, the upright domino, but covers cells 1 and 2 side by side. That
// passes only if the check is told that piece 2 is turned, which turnedPieceOf says for level 0,
// stage 0.
TEST(StageRules, OnlyTheTutorialPieceMayLieTurned) {
    const std::string tutorial = "4:15,0,2:99,2,2,99,1,99,99,99,99,0,0,0,99,0,99,99";
    std::string error;
    const auto info = parseStageInfo(tutorial, error);
    ASSERT_TRUE(info);
    EXPECT_EQ(StageRules::turnedPieceOf(0, 0), 2);
    EXPECT_EQ(StageRules::turnedPieceOf(0, 1), -1);
    EXPECT_EQ(StageRules::checkInvariants(*info, 2), "");
    EXPECT_NE(StageRules::checkInvariants(*info, -1), "");
    EXPECT_EQ(StageTableCheck::check({{1, "0 0 " + tutorial}}).size(), 0u);
    // The same string under stage 3 is a fault, so the exception hangs on the place in the table
    // and not on the string.
    EXPECT_EQ(StageTableCheck::check({{1, "0 3 " + tutorial}}).size(), 1u);
}

TEST(StageRules, LevelRanges) {
    std::string error;
    const auto info = parseStageInfo(GOOD, error);  // 4 x 4, 3 pieces, no holes
    ASSERT_TRUE(info);
    EXPECT_EQ(StageRules::checkLevel(*info, 0), "");
    EXPECT_EQ(StageRules::checkLevel(*info, 1), "");
    // Level 2 uses boards of width 5, so this 4 x 4 stage fails on its width.
    EXPECT_NE(StageRules::checkLevel(*info, 2).find("width 4"), std::string::npos);
    EXPECT_NE(StageRules::checkLevel(*info, 12), "");
    const auto holes = parseStageInfo("5:26,19,1,0,0:4,99,99,0,0,99,3,99,0,0,98,99,1,99,99,99,99,1,1,1,2,2,98,99,99", error);
    ASSERT_TRUE(holes);
    EXPECT_EQ(StageRules::checkLevel(*holes, 3), "");
    // Levels 2 and 3 share width 5, so the two holes at cells 10 and 22 make the difference: level
    // 3 accepts them and level 2 does not.
    EXPECT_NE(StageRules::checkLevel(*holes, 2).find("2 holes"), std::string::npos);
}

TEST(StageTableCheck, ReportsEachBadLineOnce) {
    const std::vector<std::pair<int, std::string>> lines = {
        {1, std::string("0 1 ") + GOOD},
        {2, GOOD},                          // same string again
        {3, std::string("0 1 ") + "4:0,0:0,99,99,99,99,1,99,99,99,99,99,99,99,99,99,99"},
        {4, "0 2 4:1,20"},
        {7, "0 1 4:26,17,2:0,0,99,2,0,0,99,2,99,99,1,99,1,1,1,99"},  // stage 0 1 again
    };
    const std::vector<LineFault> faults = StageTableCheck::check(lines);
    // Must hold before the entries are indexed below. The faults come in input order.
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_NE(faults[0].error.find("same string as line 1"), std::string::npos);
    EXPECT_EQ(faults[1].line, 3);
    EXPECT_EQ(faults[2].line, 4);
    // The number is the one paired with the text, not the position in the list, where this line is
    // fifth.
    EXPECT_EQ(faults[3].line, 7);
    EXPECT_NE(faults[3].error.find("already given on line 1"), std::string::npos) << faults[3].error;
}

}  // namespace
}  // namespace tangrelle
