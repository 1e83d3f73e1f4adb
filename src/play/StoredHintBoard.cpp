/*
 * Compares a stored board with a stage's grid cell by cell and gives up at the first mismatch.
 */
#include "play/StoredHintBoard.h"

#include "rules/Const.h"
#include "rules/StageInfo.h"

namespace tangrelle {

bool storedHintBoardFits(const std::vector<int>& board, const std::vector<int>& grid,
                         int pieceCount, int hintUse) {
    if (board.size() != grid.size()) return false;
    if (hintUse < 0 || hintUse > pieceCount - 1) return false;
    for (size_t i = 0; i < board.size(); ++i) {
        const int kind = board[i];
        if (kind < Const::PANEL_KBN_NONE || kind > Const::PANEL_KBN_BLANK) return false;
        const int g = grid[i];
        // With hintUse 2, the cells of pieces 0 and 1 must hold the panel kind and no other cell
        // may.
        const bool hinted = g >= 0 && g < hintUse;
        if ((kind == Const::PANEL_KBN_PANEL) != hinted) return false;
        if ((kind == Const::PANEL_KBN_BLANK) != (g == StageInfo::HOLE)) return false;
    }
    return true;
}

}  // namespace tangrelle
