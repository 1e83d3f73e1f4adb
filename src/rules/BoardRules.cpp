/*
 * Works out where a panel may lie and what a placed one does to the cells around it, on a flat
 * array indexed by row * width + column. A panel is a set of offsets from its origin with y
 * counting upward, so a cell is originCell + dx - width * dy. solutionOrigin searches with
 * coveredCells, while checkPlacement walks the offsets itself because it also reads the kinds.
 * blockAround and refreshCorners change the kinds in place and return the touched cells, and both
 * leave covered cells and holes alone.
 */
#include "rules/BoardRules.h"

#include <algorithm>

#include "rules/Const.h"

namespace tangrelle::board {

namespace {

bool isOpen(int kind) {
    return kind == Const::PANEL_KBN_NONE || kind == Const::PANEL_KBN_CORNER;
}

bool inside(const std::vector<int>& kinds, int cell) {
    return cell >= 0 && cell < static_cast<int>(kinds.size());
}

}  // namespace

std::vector<int> coveredCells(int width, int height, int panelNo, int originCell) {
    std::vector<Vec2> offsets = Const::retPanelInfo(panelNo);
    offsets.push_back({0, 0});
    std::vector<int> cells;
    if (width <= 0 || originCell < 0) return cells;
    const int col = originCell % width, row = originCell / width;
    for (const Vec2& o : offsets) {
        const int dx = static_cast<int>(o.x), dy = static_cast<int>(o.y);
        // Column and row are tested apart because the index alone cannot show a wrap: at width 5,
        // origin 4 with dx = 1 gives 5, a valid index but the start of the next row.
        if (col + dx < 0 || col + dx >= width || row - dy < 0 || row - dy >= height) return {};
        cells.push_back(originCell + dx - width * dy);
    }
    return cells;
}

int checkPlacement(const std::vector<int>& kinds, int width, int height, int panelNo,
                   int originCell, bool isFirst) {
    if (width <= 0 || originCell < 0) return 1;
    std::vector<Vec2> offsets = Const::retPanelInfo(panelNo);
    offsets.push_back({0, 0});
    // The first panel has no corner to touch, so it counts as connected from the start.
    bool connected = isFirst;
    const int col = originCell % width, row = originCell / width;
    for (const Vec2& o : offsets) {
        const int dx = static_cast<int>(o.x), dy = static_cast<int>(o.y);
        if (col + dx < 0 || col + dx >= width || row - dy < 0 || row - dy >= height) return 1;
        const int c = originCell + dx - width * dy;
        if (!inside(kinds, c)) return 1;
        const int k = kinds[static_cast<size_t>(c)];
        if (k == Const::PANEL_KBN_PANEL || k == Const::PANEL_KBN_BLOCK ||
            k == Const::PANEL_KBN_BLANK)
            return 1;
        // Finding a corner does not end the loop, since a later cell may still be taken and result
        // 1 goes before 2.
        if (k == Const::PANEL_KBN_CORNER) connected = true;
    }
    return connected ? 0 : 2;
}

int solutionOrigin(const std::vector<int>& solution, int width, int height, int piece, int panelNo) {
    std::vector<int> want;
    for (int i = 0; i < width * height && i < static_cast<int>(solution.size()); ++i)
        if (solution[static_cast<size_t>(i)] == piece) want.push_back(i);
    // Needed before the search: coveredCells returns an empty list for an origin that does not
    // fit, and that would equal an empty want.
    if (want.empty()) return -1;
    for (int o = 0; o < width * height; ++o) {
        std::vector<int> cells = coveredCells(width, height, panelNo, o);
        // want was gathered in rising index order, but the covered cells come in offset order, so
        // they are sorted before comparing.
        std::sort(cells.begin(), cells.end());
        if (cells == want) return o;
    }
    return -1;
}

std::vector<int> blockAround(std::vector<int>& kinds, int width, int height,
                             std::vector<int>& list) {
    std::vector<int> blocked;
    const int n = width * height;
    // The length is fixed before the loop because blocked cells are appended to the same list;
    // following those too would spread the blocking across the whole open area.
    const size_t m = list.size();
    for (size_t j = 0; j < m; ++j) {
        const int a = list[j];
        if (a < 0 || a >= n || !inside(kinds, a)) continue;
        int neighbours[4];
        int count = 0;
        if (a - width >= 0) neighbours[count++] = a - width;             // up
        if (a + width < n) neighbours[count++] = a + width;              // down
        if (a % width != 0) neighbours[count++] = a - 1;                 // left
        if (a % width != width - 1) neighbours[count++] = a + 1;         // right
        for (int i = 0; i < count; ++i) {
            const int c = neighbours[i];
            // A cell blocked a moment ago is no longer open, so one that touches two cells of the
            // list is appended once.
            if (!inside(kinds, c) || !isOpen(kinds[static_cast<size_t>(c)])) continue;
            kinds[static_cast<size_t>(c)] = Const::PANEL_KBN_BLOCK;
            list.push_back(c);
            blocked.push_back(c);
        }
    }
    return blocked;
}

// Works in two passes, so a corner whose diagonal panel is gone does not linger. At width 5 and
// height 5, a covered cell 6 marks the free ones among 0, 2, 10 and 12.
CornerRefresh refreshCorners(std::vector<int>& kinds, int width, int height) {
    CornerRefresh result;
    const int n = std::min(width * height, static_cast<int>(kinds.size()));
    for (int i = 0; i < n; ++i) {
        if (isOpen(kinds[static_cast<size_t>(i)])) {
            result.switchedOff.push_back(i);
            kinds[static_cast<size_t>(i)] = Const::PANEL_KBN_NONE;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (kinds[static_cast<size_t>(i)] != Const::PANEL_KBN_PANEL) continue;
        const bool up = i - width >= 0, down = i + width < n;
        const bool left = i % width != 0, right = i % width != width - 1;
        int diag[4];
        int count = 0;
        if (up && left) diag[count++] = i - width - 1;
        if (up && right) diag[count++] = i - width + 1;
        if (down && left) diag[count++] = i + width - 1;
        if (down && right) diag[count++] = i + width + 1;
        for (int d = 0; d < count; ++d) {
            const int c = diag[d];
            // A marked cell no longer has the free kind, so one diagonal to two covered cells
            // enters markedOn once.
            if (kinds[static_cast<size_t>(c)] == Const::PANEL_KBN_NONE) {
                kinds[static_cast<size_t>(c)] = Const::PANEL_KBN_CORNER;
                result.markedOn.push_back(c);
            }
        }
    }
    return result;
}

// An empty board counts as settled.
bool isSettled(const std::vector<int>& kinds) {
    for (int k : kinds)
        if (isOpen(k)) return false;
    return true;
}

}  // namespace tangrelle::board
