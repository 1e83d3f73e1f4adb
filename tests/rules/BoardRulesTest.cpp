#include <gtest/gtest.h>

#include <algorithm>

#include "rules/BoardRules.h"
#include "rules/Const.h"

namespace tangrelle {
namespace {

constexpr int N = Const::PANEL_KBN_NONE, P = Const::PANEL_KBN_PANEL, B = Const::PANEL_KBN_BLOCK,
              C = Const::PANEL_KBN_CORNER, H = Const::PANEL_KBN_BLANK;

struct PlacementCase {
    const char* what;
    std::vector<int> kinds;
    int width, panel, origin;
    bool isFirst;
    int expected;
};

TEST(BoardRules, PlacementCases) {
    const std::vector<int> empty4(16, N);
    // Row-major 4x4 with a domino on cells 0,1 and its block/corner ring.
    const std::vector<int> afterDomino = {P, P, B, N,  //
                                          B, B, C, N,  //
                                          N, N, N, N,  //
                                          N, N, N, N};
    const std::vector<PlacementCase> cases = {
        {"first panel anywhere free", empty4, 4, 3, 5, true, 0},
        {"second panel off corner is refused with 2", afterDomino, 4, 0, 10, false, 2},
        {"second panel on the corner is taken", afterDomino, 4, 1, 6, false, 0},
        {"covering a blocked cell", afterDomino, 4, 1, 5, false, 1},
        {"covering a placed cell", afterDomino, 4, 0, 1, false, 1},
        {"sticks out at the bottom", empty4, 4, 4, 13, true, 1},
        {"sticks out at the right", empty4, 4, 1, 3, true, 1},
        {"a hole", {N, H, N, N, N, N, N, N, N, N, N, N, N, N, N, N}, 4, 1, 0, true, 1},
        // Row 1 column 0 with a cell at dx -1: the index formula lands on cell 4 of the row
        // above, but the column test refuses the wrap.
        {"no wrap-around on 5x5", std::vector<int>(25, N), 5, 3, 5, true, 1},
        {"no wrap-around to the right", std::vector<int>(25, N), 5, 3, 9, true, 1},
        {"single cell on a corner cell", afterDomino, 4, 0, 6, false, 0},
        {"origin off the board", empty4, 4, 0, -1, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board::checkPlacement(c.kinds, c.width, c.width, c.panel, c.origin, c.isFirst),
                  c.expected)
            << c.what;
}

TEST(BoardRules, CoveredCellsFollowOffsetsOriginLast) {
    // Panel 26 (square) with origin on cell 4 of a 4x4 board: (1,0),(1,1),(0,1), origin.
    EXPECT_EQ(board::coveredCells(4, 4, 26, 4), (std::vector<int>{5, 1, 0, 4}));
    EXPECT_TRUE(board::coveredCells(4, 4, 26, 0).empty());  // (0,1) is above row 0
}

TEST(BoardRules, SolutionOriginFindsWhereAPieceLiesInItsListedOrientationOnly) {
    // Level 1, stage 2: piece 1 is panel 20 with its origin on row 1, column 0 (cell 4);
    // piece 2 is a horizontal domino on cells 13 and 14.
    const std::vector<int> grid = {1, 1, 99, 99, 1, 99, 0, 0, 1, 99, 99, 99, 99, 2, 2, 99};
    EXPECT_EQ(board::solutionOrigin(grid, 4, 4, 1, 20), 4);
    EXPECT_EQ(board::solutionOrigin(grid, 4, 4, 2, 1), 13);
    EXPECT_EQ(board::solutionOrigin(grid, 4, 4, 2, 2), -1);  // the upright domino does not fit
    EXPECT_EQ(board::solutionOrigin(grid, 4, 4, 5, 0), -1);  // no such piece
}

TEST(BoardRules, BlockingRecordsOnlyNewCellsAndNeverWraps) {
    // 4x4: a panel on cell 3 (end of row 0) and a corner on cell 6 from an earlier panel.
    std::vector<int> kinds = {N, N, B, P,  //
                              N, N, C, N,  //
                              N, N, N, N,  //
                              N, N, N, N};
    kinds[7] = P;  // the new panel covers 3 and 7
    std::vector<int> list = {3, 7};
    const auto blocked = board::blockAround(kinds, 4, 4, list);
    // 3: down 7 is the panel itself, left 2 already blocked; 7: down 11, left 6 (a corner).
    // Cell 4 (start of row 1) is not a neighbour of cell 3.
    EXPECT_EQ(blocked, (std::vector<int>{11, 6}));
    EXPECT_EQ(list, (std::vector<int>{3, 7, 11, 6}));
    EXPECT_EQ(kinds[6], B);
    EXPECT_EQ(kinds[4], N);
}

TEST(BoardRules, CornerRefreshSwitchesAllOffThenMarksDiagonals) {
    // A placed cell at the top-right corner and a stale corner elsewhere.
    std::vector<int> kinds = {N, N, B, P,  //
                              C, N, N, B,  //
                              N, N, N, N,  //
                              N, N, N, H};
    const auto r = board::refreshCorners(kinds, 4, 4);
    EXPECT_EQ(r.markedOn, (std::vector<int>{6}));  // down-left of 3 only; no wrap to cell 4
    EXPECT_EQ(kinds[4], N);
    EXPECT_EQ(kinds[6], C);
    EXPECT_EQ(kinds[15], H);
    // Every free/corner cell was switched off first, including the one marked again.
    EXPECT_NE(std::find(r.switchedOff.begin(), r.switchedOff.end(), 6), r.switchedOff.end());
    EXPECT_NE(std::find(r.switchedOff.begin(), r.switchedOff.end(), 4), r.switchedOff.end());
}

TEST(BoardRules, EdgeNeighbourOfOnePanelAndDiagonalOfAnotherIsBlocked) {
    // Panel A at cell 0; cell 5 is its corner. Panel B lands at cell 6: 5 shares its edge.
    std::vector<int> kinds(16, N);
    kinds[0] = P;
    std::vector<int> a = {0};
    board::blockAround(kinds, 4, 4, a);
    board::refreshCorners(kinds, 4, 4);
    ASSERT_EQ(kinds[5], C);
    kinds[6] = P;
    std::vector<int> b = {6};
    board::blockAround(kinds, 4, 4, b);
    board::refreshCorners(kinds, 4, 4);
    EXPECT_EQ(kinds[5], B);
}

TEST(BoardRules, SettledWhenNoFreeOrCornerCellIsLeft) {
    EXPECT_TRUE(board::isSettled({P, B, H, B}));
    EXPECT_FALSE(board::isSettled({P, B, C, B}));
    EXPECT_FALSE(board::isSettled({P, N}));
}

}  // namespace
}  // namespace tangrelle
