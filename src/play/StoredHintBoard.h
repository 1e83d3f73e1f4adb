#pragma once

#include <vector>

namespace tangrelle {

// The board that hints leave in the store belongs to one stage: it covers exactly the
// solution cells of the pieces the hints placed (pieces 0 .. hintUse - 1, never the last
// piece), its holes are the stage's holes, and it holds only cell kinds 0..4. A board that
// fails any of these was written for another stage (or damaged) and must not be restored.
//   board   the stored cell kinds
//   grid    the stage's solution grid: piece index, StageInfo::EMPTY or HOLE
bool storedHintBoardFits(const std::vector<int>& board, const std::vector<int>& grid,
                         int pieceCount, int hintUse);

}  // namespace tangrelle
