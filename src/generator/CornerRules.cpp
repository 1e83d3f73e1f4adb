/*
 * Applies the corner rule to a flat, row-major array of cell kinds, where cell i lies in column i
 * % width and row i / width. checkHaiti tests a placement, and haitiCells turns the same panel
 * offsets into the covered cells. Nothing here writes PANEL_KBN_PANEL, so the caller marks those
 * cells itself before setCorner, which searches for them. blockAround works from the covered list,
 * and isSettled reads the resulting array.
 */
#include "generator/CornerRules.h"

#include "catalogue/Const.h"

namespace tangrelle {

int CornerRules::checkHaiti(const std::vector<int>& kinds, int width, int height, int panelNo,
                            int haitiIndex, bool isFirst) {
    std::vector<Vec2> offsets = Const::retPanelInfo(panelNo);
    offsets.push_back({0.0f, 0.0f});
    bool connected = isFirst;
    const int o = haitiIndex;
    for (const Vec2& v : offsets) {
        const int dx = static_cast<int>(v.x), dy = static_cast<int>(v.y);
        // Offsets count y upwards while rows count downwards, hence the minus. Column and row are
        // tested apart because the flat index alone would wrap: with width 5, o = 4 and dx = 1
        // give index 5, the first cell of the next row.
        const int col = o % width + dx, row = o / width - dy;
        if (col < 0 || col >= width || row < 0 || row >= height) return 1;
        const int k = kinds[static_cast<std::size_t>(o + dx - width * dy)];
        if (k == Const::PANEL_KBN_PANEL || k == Const::PANEL_KBN_BLOCK || k == Const::PANEL_KBN_BLANK)
            return 1;
        if (k == Const::PANEL_KBN_CORNER) connected = true;
    }
    return connected ? 0 : 2;
}

std::vector<int> CornerRules::haitiCells(int panelNo, int o, int width) {
    std::vector<Vec2> offsets = Const::retPanelInfo(panelNo);
    offsets.push_back({0.0f, 0.0f});
    std::vector<int> out;
    for (const Vec2& v : offsets)
        out.push_back(o + static_cast<int>(v.x) - width * static_cast<int>(v.y));
    return out;
}

void CornerRules::blockAround(std::vector<int>& kinds, int width, int height,
                              std::vector<int>& haitiList) {
    const int cells = width * height;
    // The length is taken before the loop, so cells appended by visit are not spread from in turn
    // and the block stays one cell wide.
    const std::size_t m = haitiList.size();
    auto visit = [&](int c) {
        int& k = kinds[static_cast<std::size_t>(c)];
        if (k == Const::PANEL_KBN_NONE || k == Const::PANEL_KBN_CORNER) {
            haitiList.push_back(c);
            k = Const::PANEL_KBN_BLOCK;
        }
    };
    for (std::size_t j = 0; j < m; ++j) {
        const int a = haitiList[j];
        if (a - width >= 0) visit(a - width);
        if (a + width < cells) visit(a + width);
        if (a % width != 0) visit(a - 1);
        if (a % width != width - 1) visit(a + 1);
    }
}

void CornerRules::setCorner(std::vector<int>& kinds, int width, int height) {
    const int cells = width * height;
    for (int& k : kinds)
        if (k == Const::PANEL_KBN_CORNER) k = Const::PANEL_KBN_NONE;
    for (int i = 0; i < cells; ++i) {
        if (kinds[static_cast<std::size_t>(i)] != Const::PANEL_KBN_PANEL) continue;
        const bool up = i - width >= 0, down = i + width < cells;
        const bool left = i % width != 0, right = i % width != width - 1;
        // -1 stands for a diagonal beyond the board edge. With width 5, cell 5 in column 0 has no
        // left diagonals, only 1 and, given a third row, 11.
        const int diag[4] = {up && left ? i - width - 1 : -1, up && right ? i - width + 1 : -1,
                             down && left ? i + width - 1 : -1, down && right ? i + width + 1 : -1};
        for (int d : diag) {
            if (d >= 0 && kinds[static_cast<std::size_t>(d)] == Const::PANEL_KBN_NONE)
                kinds[static_cast<std::size_t>(d)] = Const::PANEL_KBN_CORNER;
        }
    }
}

bool CornerRules::isSettled(const std::vector<int>& kinds) {
    for (int k : kinds)
        if (k == Const::PANEL_KBN_NONE || k == Const::PANEL_KBN_CORNER) return false;
    return true;
}

}  // namespace tangrelle
