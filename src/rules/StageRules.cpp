/*
 * Keeps the limits of each level and checks decoded stages against them and against the geometry
 * of the solution. panelCells turns the offsets from Const into board coordinates, and
 * normalizedShape makes them comparable wherever a piece lies. checkInvariants compares the grid
 * with those shapes before it looks at contacts between pieces, while checkLevel compares width
 * and counts with one LEVELS row. Both return a message for the first fault they meet and an empty
 * string when there is none.
 */
#include "rules/StageRules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "rules/Const.h"

namespace tangrelle {

namespace {

// One rule per level of the catalogue.
static_assert(StageRules::LEVEL_COUNT == Const::CATEGORY_COUNT);

// Columns are width, turning, pieces from and to, holes from and to, so {5, true, 3, 6, 0, 4}
// means width 5, turning panels, 3 to 6 pieces and at most 4 holes.
constexpr std::array<LevelRule, StageRules::LEVEL_COUNT> LEVELS = {{
    {4, false, 2, 4, 0, 0},
    {4, true, 3, 5, 0, 0},
    {5, false, 4, 6, 0, 1},
    {5, true, 3, 6, 0, 4},
    {6, false, 4, 8, 0, 7},
    {6, true, 4, 8, 0, 9},
    {7, false, 6, 9, 0, 10},
    {7, true, 6, 10, 0, 11},
    {8, false, 8, 11, 0, 14},
    {8, true, 8, 11, 0, 11},
    {7, true, 6, 8, 0, 11},
    {8, true, 7, 11, 0, 13},
}};

}  // namespace

std::optional<LevelRule> StageRules::levelRule(int catNo) {
    if (catNo < 0 || catNo >= LEVEL_COUNT) return std::nullopt;
    return LEVELS[static_cast<std::size_t>(catNo)];
}

// Catalogue dy points up while rows grow downward, hence row = -y and column = x. Panel 6 becomes
// (-1, 0), (0, -1), (1, -1) and (0, 0).
std::vector<std::pair<int, int>> StageRules::panelCells(int panelNo) {
    std::vector<std::pair<int, int>> out;
    // An invalid number returns before the origin is added; otherwise it would look like the
    // single cell of panel 0.
    if (panelNo < 0 || panelNo >= Const::PANEL_COUNT) return out;
    for (const Vec2& v : Const::retPanelInfo(panelNo))
        out.emplace_back(-static_cast<int>(v.y), static_cast<int>(v.x));
    out.emplace_back(0, 0);
    return out;
}

namespace {

// Moves (row, column) cells so that their smallest row and column are 0, sorted: two cell
// sets are the same shape at different places exactly when their normal forms are equal.
std::vector<std::pair<int, int>> normalized(std::vector<std::pair<int, int>> cells) {
    if (cells.empty()) return cells;
    int minR = cells[0].first, minC = cells[0].second;
    for (auto& [r, c] : cells) {
        minR = std::min(minR, r);
        minC = std::min(minC, c);
    }
    for (auto& [r, c] : cells) {
        r -= minR;
        c -= minC;
    }
    // Sorting makes equality independent of the order in which cells were listed; panel 6 ends up
    // as (0, 1), (1, 0), (1, 1), (2, 0).
    std::sort(cells.begin(), cells.end());
    return cells;
}

}  // namespace

std::vector<std::pair<int, int>> StageRules::normalizedShape(int panelNo) {
    return normalized(panelCells(panelNo));
}

// Panel 12 gives 12, 10, 11, 13: itself, then the rest in ascending order.
std::vector<int> StageRules::familyMembers(int panelNo) {
    std::vector<int> out;
    if (panelNo < 0 || panelNo >= Const::PANEL_COUNT) return out;
    out.push_back(panelNo);
    const int rep = Const::henkanPanelB(panelNo);
    for (int p = 0; p < Const::PANEL_COUNT; ++p)
        if (p != panelNo && Const::henkanPanelB(p) == rep) out.push_back(p);
    return out;
}

// Expects each piece index in the grid to be below pieceCount, as parseStageInfo ensures, because
// parent is indexed with them.
std::string StageRules::checkInvariants(const StageInfo& info, int turnedPiece) {
    const int w = info.width;
    const int k = info.pieceCount();
    if (static_cast<int>(info.grid.size()) != w * w) return "grid size does not match the width";

    // Each piece covers exactly its panel's shape, moved.
    for (int p = 0; p < k; ++p) {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < w * w; ++i)
            if (info.grid[static_cast<std::size_t>(i)] == p) cells.emplace_back(i / w, i % w);
        if (cells.empty()) return "piece " + std::to_string(p) + " covers no cell";
        cells = normalized(std::move(cells));
        const int panel = info.panels[static_cast<std::size_t>(p)];
        bool match = cells == normalizedShape(panel);
        if (!match && p == turnedPiece) {
            for (int q : familyMembers(panel))
                if (cells == normalizedShape(q)) match = true;
        }
        if (!match)
            return "piece " + std::to_string(p) + " does not cover the shape of panel " +
                   std::to_string(panel);
    }

    // No shared edges; every empty cell next to a piece; diagonal contacts for the group.
    std::vector<int> parent(static_cast<std::size_t>(k));
    // Each piece starts as its own group; diagonal contacts merge groups, with find giving a
    // group's root and shortening the path as it goes.
    for (int p = 0; p < k; ++p) parent[static_cast<std::size_t>(p)] = p;
    auto find = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    auto at = [&](int r, int c) { return info.grid[static_cast<std::size_t>(r * w + c)]; };
    auto isPiece = [](int v) { return v != StageInfo::EMPTY && v != StageInfo::HOLE; };
    for (int r = 0; r < w; ++r) {
        for (int c = 0; c < w; ++c) {
            const int v = at(r, c);
            const int i = r * w + c;
            if (v == StageInfo::EMPTY) {
                const bool touches = (r > 0 && isPiece(at(r - 1, c))) ||
                                     (r < w - 1 && isPiece(at(r + 1, c))) ||
                                     (c > 0 && isPiece(at(r, c - 1))) ||
                                     (c < w - 1 && isPiece(at(r, c + 1)));
                if (!touches)
                    return "cell " + std::to_string(i) + " is " + std::to_string(StageInfo::EMPTY) +
                           " but shares no edge with a piece";
                continue;
            }
            if (!isPiece(v)) continue;
            // Looking right and down is enough, since the scan meets the left and upper pairs from
            // their other cell. Positions off the board read as HOLE and so do not count as
            // pieces.
            const int right = c < w - 1 ? at(r, c + 1) : StageInfo::HOLE;
            const int down = r < w - 1 ? at(r + 1, c) : StageInfo::HOLE;
            for (int n : {right, down}) {
                if (isPiece(n) && n != v)
                    return "pieces " + std::to_string(std::min(v, n)) + " and " +
                           std::to_string(std::max(v, n)) + " share an edge at cell " +
                           std::to_string(i);
            }
            // Only the two lower diagonals are examined, as the upper two were handled from the
            // row above.
            const int diag[2] = {r < w - 1 && c < w - 1 ? at(r + 1, c + 1) : StageInfo::HOLE,
                                 r < w - 1 && c > 0 ? at(r + 1, c - 1) : StageInfo::HOLE};
            for (int n : diag) {
                if (isPiece(n) && n != v) parent[static_cast<std::size_t>(find(n))] = find(v);
            }
        }
    }
    // Groups can be judged only after the whole grid has been scanned, as a later contact may
    // still join two.
    for (int p = 1; p < k; ++p) {
        if (find(p) != find(0))
            return "piece " + std::to_string(p) +
                   " is not joined to piece 0 through corner contacts";
    }
    return {};
}

std::string StageRules::checkLevel(const StageInfo& info, int catNo) {
    const std::optional<LevelRule> rule = levelRule(catNo);
    if (!rule) return "level " + std::to_string(catNo) + " is outside 0..11";
    if (info.width != rule->width)
        return "width " + std::to_string(info.width) + " but level " + std::to_string(catNo) +
               " uses " + std::to_string(rule->width);
    const int pieces = info.pieceCount();
    // Both ends are allowed, here and for holes: level 0 takes 2, 3 or 4 pieces and no holes.
    if (pieces < rule->minPieces || pieces > rule->maxPieces)
        return std::to_string(pieces) + " pieces, level " + std::to_string(catNo) + " allows " +
               std::to_string(rule->minPieces) + ".." + std::to_string(rule->maxPieces);
    const int holes = info.holeCount();
    if (holes < rule->minHoles || holes > rule->maxHoles)
        return std::to_string(holes) + " holes, level " + std::to_string(catNo) + " allows " +
               std::to_string(rule->minHoles) + ".." + std::to_string(rule->maxHoles);
    return {};
}

}  // namespace tangrelle
