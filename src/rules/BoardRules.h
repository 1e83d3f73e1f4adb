#pragma once

#include <vector>

namespace tangrelle {

// The corner rule on a board of cell kinds (Const::PANEL_KBN_*), row-major from the top-left.
// Pure functions: the play screen turns their results into view calls, tools reuse them.
namespace board {

// Drop test of panel `panelNo` with its origin on cell `originCell`: 0 allowed, 1 a cell is
// off the board or covered / blocked / a hole, 2 every cell is free but none is a corner
// while `isFirst` is false. A panel never wraps from one row's end to the next row.
int checkPlacement(const std::vector<int>& kinds, int width, int height, int panelNo,
                   int originCell, bool isFirst);

// The cells panel `panelNo` covers with its origin on `originCell`, in offset order with
// the origin last; empty when any cell would be off the board.
std::vector<int> coveredCells(int width, int height, int panelNo, int originCell);

// The origin cell at which panel `panelNo` covers exactly the cells the solution grid marks
// with `piece` (the hint and stage tools' way to find where a piece goes); -1 when none.
int solutionOrigin(const std::vector<int>& solution, int width, int height, int piece, int panelNo);

// Blocking step: every free or corner cell sharing an edge with one of the cells of `list`
// (as it stands on entry) becomes blocked and is appended to `list`. Returns the cells it
// blocked, in the order they were appended.
std::vector<int> blockAround(std::vector<int>& kinds, int width, int height,
                             std::vector<int>& list);

// Corner refresh: every free/corner cell becomes free, then every free cell diagonal to a
// covered cell becomes a corner. `markedOn` gets the cells marked in the second pass (in
// marking order); every free/corner cell of the board is switched off first.
struct CornerRefresh {
    std::vector<int> switchedOff;  // every cell that was free or a corner, index order
    std::vector<int> markedOn;     // cells that are corners now, marking order
};
CornerRefresh refreshCorners(std::vector<int>& kinds, int width, int height);

// No free and no corner cell is left.
bool isSettled(const std::vector<int>& kinds);

}  // namespace board
}  // namespace tangrelle
