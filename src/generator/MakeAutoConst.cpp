/*
 * Holds the fixed tables behind the generator's choice of pieces and answers lookups on them.
 * ROUTES maps a generator number to its catalogue panel and the cells reached from its entry cell,
 * and eight direction groups sort the numbers 1 to 80 by where those cells leave the entry cell.
 * retTargetPanelList joins the groups that suit a diagonal contact; a number from its result can
 * then go to henkanPanelA and retPanelKeiro. The tables are constant, so calls need no particular
 * order.
 */
#include "generator/MakeAutoConst.h"

#include <array>
#include <initializer_list>

namespace tangrelle {

namespace {

// One row of ROUTES. The row index is the generator number, so inserting or reordering rows would
// change what the group lists below refer to. Row 15, for example, is panel 6 entered at a cell
// with neighbours to the right (1, 0) and below (0, -1).
struct Route {
    int panel;
    int count;
    // Only the first count pairs are valid; the rest are zero-filled, and (0, 0) would name the
    // entry cell itself.
    int cells[4][2];
};

// Route per generator panel number: the catalogue panel and the offsets of its cells other
// than the entry cell, in stored order.
constexpr std::array<Route, 81> ROUTES = {{
    {0, 0, {}},
    {1, 1, {{1, 0}}},
    {1, 1, {{-1, 0}}},
    {2, 1, {{0, -1}}},
    {2, 1, {{0, 1}}},
    {3, 2, {{1, 0}, {2, 0}}},
    {3, 2, {{-1, 0}, {-2, 0}}},
    {4, 2, {{0, -1}, {0, -2}}},
    {4, 2, {{0, 1}, {0, 2}}},
    {5, 4, {{0, -1}, {1, -1}, {-1, -1}, {0, -2}}},
    {5, 4, {{0, 1}, {1, 1}, {-1, 1}, {0, 2}}},
    {5, 4, {{1, 0}, {1, 1}, {1, -1}, {2, 0}}},
    {5, 4, {{-1, 0}, {-1, 1}, {-1, -1}, {-2, 0}}},
    {6, 3, {{0, -1}, {-1, -1}, {-1, -2}}},
    {6, 3, {{0, 1}, {-1, 0}, {-1, -1}}},
    {6, 3, {{1, 1}, {1, 0}, {0, -1}}},
    {6, 3, {{0, 1}, {1, 1}, {1, 2}}},
    {7, 3, {{1, 0}, {1, -1}, {2, -1}}},
    {7, 3, {{-1, 0}, {0, -1}, {1, -1}}},
    {7, 3, {{1, 0}, {0, 1}, {-1, 1}}},
    {7, 3, {{-1, 0}, {-1, 1}, {-2, 1}}},
    {8, 3, {{0, -1}, {1, -1}, {1, -2}}},
    {8, 3, {{0, 1}, {1, 0}, {1, -1}}},
    {8, 3, {{-1, 1}, {-1, 0}, {0, -1}}},
    {8, 3, {{0, 1}, {-1, 1}, {-1, 2}}},
    {9, 3, {{-1, 0}, {-1, -1}, {-2, -1}}},
    {9, 3, {{1, 0}, {0, -1}, {-1, -1}}},
    {9, 3, {{-1, 0}, {0, 1}, {1, 1}}},
    {9, 3, {{1, 0}, {1, 1}, {2, 1}}},
    {10, 4, {{0, -1}, {1, -1}, {2, -1}, {0, -2}}},
    {10, 4, {{-1, 0}, {-2, 1}, {-2, 0}, {-2, -1}}},
    {10, 4, {{0, 2}, {0, 1}, {1, 1}, {2, 1}}},
    {11, 4, {{1, 0}, {1, -1}, {1, -2}, {2, 0}}},
    {11, 4, {{0, 1}, {1, 2}, {-1, 2}, {0, 2}}},
    {11, 4, {{-1, 0}, {-1, -1}, {-1, -2}, {-2, 0}}},
    {12, 4, {{0, -1}, {-1, -1}, {-2, -1}, {0, -2}}},
    {12, 4, {{1, 0}, {2, 1}, {2, 0}, {2, -1}}},
    {12, 4, {{0, 1}, {-1, 1}, {-2, 1}, {0, 2}}},
    {13, 4, {{1, 0}, {1, 1}, {1, 2}, {2, 0}}},
    {13, 4, {{0, -1}, {0, -2}, {1, -2}, {-1, -2}}},
    {13, 4, {{-1, 0}, {-1, 2}, {-1, 1}, {-2, 0}}},
    {14, 3, {{0, -1}, {0, -2}, {1, -2}}},
    {14, 3, {{1, 0}, {0, 1}, {0, 2}}},
    {14, 3, {{-1, 0}, {-1, 1}, {-1, 2}}},
    {15, 3, {{-1, 0}, {-2, 0}, {-2, -1}}},
    {15, 3, {{0, -1}, {1, 0}, {2, 0}}},
    {15, 3, {{0, 1}, {1, 1}, {2, 1}}},
    {16, 3, {{0, 1}, {0, 2}, {-1, 2}}},
    {16, 3, {{-1, 0}, {0, -1}, {0, -2}}},
    {16, 3, {{1, 0}, {1, -1}, {1, -2}}},
    {17, 3, {{1, 0}, {2, 0}, {2, 1}}},
    {17, 3, {{0, 1}, {-1, 0}, {-2, 0}}},
    {17, 3, {{0, -1}, {-1, -1}, {-2, -1}}},
    {18, 3, {{0, -1}, {0, -2}, {-1, -2}}},
    {18, 3, {{-1, 0}, {0, 1}, {0, 2}}},
    {18, 3, {{1, 0}, {1, 1}, {1, 2}}},
    {19, 3, {{-1, 0}, {-2, 0}, {-2, 1}}},
    {19, 3, {{0, 1}, {1, 0}, {2, 0}}},
    {19, 3, {{0, -1}, {1, -1}, {2, -1}}},
    {20, 3, {{0, 1}, {0, 2}, {1, 2}}},
    {20, 3, {{1, 0}, {0, -1}, {0, -2}}},
    {20, 3, {{-1, 0}, {-1, -1}, {-1, -2}}},
    {21, 3, {{1, 0}, {2, 0}, {2, -1}}},
    {21, 3, {{-1, 0}, {-2, 0}, {0, -1}}},
    {21, 3, {{0, 1}, {-1, 1}, {-2, 1}}},
    {22, 3, {{1, 0}, {1, 1}, {2, 0}}},
    {22, 3, {{0, -1}, {1, -1}, {-1, -1}}},
    {22, 3, {{-1, 0}, {-1, 1}, {-2, 0}}},
    {23, 3, {{0, -1}, {1, -1}, {0, -2}}},
    {23, 3, {{-1, 0}, {-1, 1}, {-1, -1}}},
    {23, 3, {{0, 1}, {1, 1}, {0, 2}}},
    {24, 3, {{1, 0}, {1, -1}, {2, 0}}},
    {24, 3, {{-1, 1}, {0, 1}, {1, 1}}},
    {24, 3, {{-1, 0}, {-1, -1}, {-2, 0}}},
    {25, 3, {{0, -1}, {-1, -1}, {0, -2}}},
    {25, 3, {{1, 0}, {1, 1}, {1, -1}}},
    {25, 3, {{0, 1}, {-1, 1}, {0, 2}}},
    {26, 3, {{1, 0}, {0, -1}, {1, -1}}},
    {26, 3, {{0, 1}, {1, 0}, {1, 1}}},
    {26, 3, {{0, 1}, {-1, 0}, {-1, 1}}},
    {26, 3, {{0, -1}, {-1, 0}, {-1, -1}}},
}};

// Groups by the direction(s) in which a panel leaves its entry cell, members in list order.
constexpr int DOWN[] = {3, 7, 9, 13, 21, 41, 66, 29, 68, 52, 35, 53, 74, 58, 39};
// Each number from 1 to 80 stands in exactly one of the eight groups, 15 in each single direction
// and 5 in each pair of directions, so lists joined from different groups hold no duplicates.
constexpr int RIGHT[] = {1, 5, 11, 17, 62, 65, 28, 49, 32, 50, 71, 55, 75, 36, 38};
constexpr int UP[] = {4, 8, 10, 16, 64, 24, 46, 47, 70, 31, 72, 33, 76, 37, 59};
constexpr int LEFT[] = {2, 6, 12, 20, 43, 25, 44, 67, 69, 30, 73, 34, 56, 40, 61};
// Panels in the paired groups have cells on two sides of the entry cell, so both sides must be
// open: 15 needs right and below.
constexpr int RIGHT_DOWN[] = {15, 26, 77, 45, 60};
constexpr int LEFT_DOWN[] = {18, 23, 48, 63, 80};
constexpr int RIGHT_UP[] = {19, 22, 78, 42, 57};
constexpr int LEFT_UP[] = {14, 27, 51, 54, 79};

// A view of one group array. The arrays are namespace-scope constants, so the pointer stays valid
// for the whole run.
struct Group {
    const int* members;
    int count;
};

template <std::size_t N>
constexpr Group group(const int (&members)[N]) {
    return {members, static_cast<int>(N)};
}

std::vector<int> concat(std::initializer_list<Group> groups) {
    std::vector<int> out;
    for (const Group& g : groups) out.insert(out.end(), g.members, g.members + g.count);
    return out;
}

}  // namespace

int MakeAutoConst::henkanPanelA(int panelNo) {
    // The range test also guards the array index; number 0 passes it and gives catalogue panel 0.
    if (panelNo < 0 || panelNo >= GENERATOR_PANEL_COUNT) return 99;
    return ROUTES[static_cast<std::size_t>(panelNo)].panel;
}

std::vector<Vec2> MakeAutoConst::retPanelKeiro(int panelNo) {
    std::vector<Vec2> out;
    if (panelNo < 1 || panelNo >= GENERATOR_PANEL_COUNT) return out;
    const Route& r = ROUTES[static_cast<std::size_t>(panelNo)];
    for (int i = 0; i < r.count; ++i)
        out.push_back({static_cast<float>(r.cells[i][0]), static_cast<float>(r.cells[i][1])});
    return out;
}

// An earlier panel on one diagonal rules out the two directions next to it. For "1" its cell is at
// (-1, 1), so a new cell at (0, 1) or (-1, 0) would share an edge with it. That leaves right, down
// and the group going both ways: 5 + 15 + 15 = 35 numbers.
std::vector<int> MakeAutoConst::retTargetPanelList(const std::string& kbn) {
    if (kbn == "1") return concat({group(RIGHT_DOWN), group(DOWN), group(RIGHT)});
    if (kbn == "2") return concat({group(LEFT_DOWN), group(DOWN), group(LEFT)});
    if (kbn == "3") return concat({group(RIGHT_UP), group(RIGHT), group(UP)});
    if (kbn == "4") return concat({group(LEFT_UP), group(LEFT), group(UP)});
    // Two-sided kinds are the union of two single kinds with the shared group taken once: "1" and
    // "2" both hold DOWN, so "12" has 55 numbers and not 70.
    if (kbn == "12")
        return concat({group(DOWN), group(RIGHT), group(RIGHT_DOWN), group(LEFT_DOWN), group(LEFT)});
    if (kbn == "13")
        return concat({group(RIGHT), group(DOWN), group(UP), group(RIGHT_DOWN), group(RIGHT_UP)});
    if (kbn == "34")
        return concat({group(RIGHT), group(LEFT), group(UP), group(RIGHT_UP), group(LEFT_UP)});
    if (kbn == "24")
        return concat({group(DOWN), group(UP), group(LEFT), group(LEFT_DOWN), group(LEFT_UP)});
    return {};
}

}  // namespace tangrelle
