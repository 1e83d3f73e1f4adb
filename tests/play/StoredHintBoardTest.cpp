#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/StoredHintBoard.h"
#include "rules/Const.h"

namespace tangrelle {
namespace {

constexpr int N = Const::PANEL_KBN_NONE, P = Const::PANEL_KBN_PANEL, B = Const::PANEL_KBN_BLOCK,
              C = Const::PANEL_KBN_CORNER, H = Const::PANEL_KBN_BLANK;

// Level 1, stage 9 (4 pieces):   3 . . 2
//                                3 . . 2
//                                . 0 0 .
//                                0 0 . 1
const std::vector<int> GRID = {3, 99, 99, 2, 3, 99, 99, 2, 99, 0, 0, 99, 0, 0, 99, 1};
// After the hint of piece 0: its cells covered, its edge neighbours blocked, corners marked.
const std::vector<int> ONE_HINT = {N, N, N, N,  //
                                   C, B, B, C,  //
                                   B, P, P, B,  //
                                   P, P, B, C};
// After the hints of pieces 0, 1 and 2 (3 is the last piece and never a hint's).
const std::vector<int> THREE_HINTS = {N, N, B, P,  //
                                      C, B, B, P,  //
                                      B, P, P, B,  //
                                      P, P, B, P};

struct Case {
    const char* what;
    std::vector<int> board;
    std::vector<int> grid;
    int hintUse;
    bool fits;
};

std::vector<int> with(std::vector<int> v, size_t i, int kind) {
    v[i] = kind;
    return v;
}

TEST(StoredHintBoard, FitsOnlyTheStageAndHintCountItWasWrittenFor) {
    // Stage 1 of level 1 after its tutorial: its pieces' cells are not this stage's.
    const std::vector<int> tutorialBoard = {B, P, P, B, P, B, B, N, B, P, P, P, B, P, B, N};
    std::vector<int> holeGrid = GRID;
    holeGrid[2] = 98;  // the same stage with a hole at cell 2
    const std::vector<Case> cases = {
        {"one hint", ONE_HINT, GRID, 1, true},
        {"three hints, all but the last piece", THREE_HINTS, GRID, 3, true},
        {"count says two, one piece covered", ONE_HINT, GRID, 2, false},
        {"count says none, cells covered", ONE_HINT, GRID, 0, false},
        {"count takes the last piece too", with(THREE_HINTS, 15, P), GRID, 4, false},
        {"negative count", ONE_HINT, GRID, -1, false},
        {"a covered cell no hint placed", with(ONE_HINT, 0, P), GRID, 1, false},
        {"a hinted cell left free", with(ONE_HINT, 9, N), GRID, 1, false},
        {"another stage's board", tutorialBoard, GRID, 3, false},
        {"too short", std::vector<int>(ONE_HINT.begin(), ONE_HINT.end() - 1), GRID, 1, false},
        {"a kind no board holds", with(ONE_HINT, 0, 5), GRID, 1, false},
        {"a negative kind", with(ONE_HINT, 0, -1), GRID, 1, false},
        {"a hole where the stage has none", with(ONE_HINT, 0, H), GRID, 1, false},
        {"the stage's hole left open", ONE_HINT, holeGrid, 1, false},
        {"the stage's hole kept", with(ONE_HINT, 2, H), holeGrid, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedHintBoardFits(c.board, c.grid, 4, c.hintUse), c.fits) << c.what;
}

}  // namespace
}  // namespace tangrelle
