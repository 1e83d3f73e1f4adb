#pragma once

#include <vector>

namespace tangrelle {

// The play screen's corner rule as pure functions on a cell-kind array (Const::PANEL_KBN_*):
// the placement test, the cells a placement covers, the blocking step, the corner refresh
// and the finished-board test. The reference solver and the stage checks use them to
// replay the game exactly.
class CornerRules {
public:
    // 0 allowed, 1 off the board or over a covered, blocked or hole cell, 2 free but
    // touching no corner cell while isFirst is false.
    static int checkHaiti(const std::vector<int>& kinds, int width, int height, int panelNo,
                          int haitiIndex, bool isFirst);
    // Cells covered by panelNo with its origin on cell o, in offset order, origin last.
    static std::vector<int> haitiCells(int panelNo, int o, int width);
    // Blocks the free and corner edge neighbours of the covered cells in haitiList and
    // appends each newly blocked cell to it.
    static void blockAround(std::vector<int>& kinds, int width, int height,
                            std::vector<int>& haitiList);
    // Recomputes every corner cell from the covered cells.
    static void setCorner(std::vector<int>& kinds, int width, int height);
    // No free or corner cell is left.
    static bool isSettled(const std::vector<int>& kinds);
};

}  // namespace tangrelle
