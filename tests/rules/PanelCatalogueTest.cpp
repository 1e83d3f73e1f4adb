/*
 * Checks the catalogue of 27 panel shapes against a hand-written table, then checks the grouping
 * into families, the turn made by a tap, the drawing of a random orientation and the parsing of
 * hex colours. The helpers turn offset lists and pictures into sets of cells, so shapes compare
 * whatever their order, while the formatted text compares the order too. The tests about families
 * and taps compare catalogue entries with one another, so it is the table that ties them to known
 * shapes. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/SeededRandom.h"
#include "rules/Const.h"

namespace tangrelle {
namespace {

using Cell = std::pair<int, int>;  // (dx, dy), dy upward

struct PanelRow {
    // The cell count includes the origin, which the offsets leave out. The shape class is what
    // henkanPanelC must return and the representative what henkanPanelB must return.
    int panel, shapeClass, representative, cells;
    const char* offsets;  // "(dx,dy),..." in the order retPanelInfo returns them
    const char* picture;  // rows dy = 1, 0, -1; columns dx = -1, 0, 1
};

// Each shape is written twice, as offsets and as a picture, so a slip in one shows against the
// other. Panel 6 lists three offsets; with the origin at O they fill the four marked cells of its
// picture.
const PanelRow PANEL_ROWS[] = {
    {0, 0, 0, 1, "", "... / .O. / ..."},
    {1, 1, 1, 2, "(1,0)", "... / .OX / ..."},
    {2, 1, 1, 2, "(0,1)", ".X. / .O. / ..."},
    {3, 2, 3, 3, "(1,0),(-1,0)", "... / XOX / ..."},
    {4, 2, 3, 3, "(0,1),(0,-1)", ".X. / .O. / .X."},
    {5, 3, 5, 5, "(1,0),(-1,0),(0,1),(0,-1)", ".X. / XOX / .X."},
    {6, 4, 6, 4, "(0,1),(-1,0),(-1,-1)", ".X. / XO. / X.."},
    {7, 4, 6, 4, "(-1,0),(0,-1),(1,-1)", "... / XO. / .XX"},
    {8, 5, 8, 4, "(0,1),(1,0),(1,-1)", ".X. / .OX / ..X"},
    {9, 5, 8, 4, "(1,0),(0,-1),(-1,-1)", "... / .OX / XX."},
    {10, 6, 10, 5, "(1,0),(-1,0),(-1,-1),(-1,1)", "X.. / XOX / X.."},
    {11, 6, 10, 5, "(0,-1),(-1,1),(0,1),(1,1)", "XXX / .O. / .X."},
    {12, 6, 10, 5, "(-1,0),(1,1),(1,0),(1,-1)", "..X / XOX / ..X"},
    {13, 6, 10, 5, "(0,1),(-1,-1),(0,-1),(1,-1)", ".X. / .O. / XXX"},
    {14, 7, 14, 4, "(0,1),(0,-1),(1,-1)", ".X. / .O. / .XX"},
    {15, 7, 14, 4, "(1,0),(-1,0),(-1,-1)", "... / XOX / X.."},
    {16, 7, 14, 4, "(-1,1),(0,1),(0,-1)", "XX. / .O. / .X."},
    {17, 7, 14, 4, "(-1,0),(1,0),(1,1)", "..X / XOX / ..."},
    {18, 8, 18, 4, "(0,1),(0,-1),(-1,-1)", ".X. / .O. / XX."},
    {19, 8, 18, 4, "(1,0),(-1,0),(-1,1)", "X.. / XOX / ..."},
    {20, 8, 18, 4, "(0,1),(1,1),(0,-1)", ".XX / .O. / .X."},
    {21, 8, 18, 4, "(-1,0),(1,0),(1,-1)", "... / XOX / ..X"},
    {22, 9, 22, 4, "(1,0),(-1,0),(0,1)", ".X. / XOX / ..."},
    {23, 9, 22, 4, "(1,0),(0,1),(0,-1)", ".X. / .OX / .X."},
    {24, 9, 22, 4, "(1,0),(-1,0),(0,-1)", "... / XOX / .X."},
    {25, 9, 22, 4, "(-1,0),(0,1),(0,-1)", ".X. / XO. / .X."},
    {26, 10, 26, 4, "(1,0),(1,1),(0,1)", ".XX / .OX / ..."},
};

// Keeps the order of the list. The casts drop any fraction, so text alone cannot show an offset
// that is not whole; EveryPanelMatchesItsRow checks that separately.
std::string formatOffsets(const std::vector<Vec2>& cells) {
    std::string text;
    for (const Vec2& c : cells) {
        if (!text.empty()) text += ',';
        text += "(" + std::to_string(static_cast<int>(c.x)) + "," +
                std::to_string(static_cast<int>(c.y)) + ")";
    }
    return text;
}

// Every cell of the panel, origin included.
std::set<Cell> cellsOf(int panel) {
    // The origin has to be put in by hand because retPanelInfo does not list it.
    std::set<Cell> cells{{0, 0}};
    for (const Vec2& c : Const::retPanelInfo(panel)) {
        cells.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    }
    return cells;
}

std::set<Cell> cellsOfPicture(const std::string& picture) {
    std::set<Cell> cells;
    int row = 0, column = 0;
    for (char ch : picture) {
        if (ch == ' ') continue;
        if (ch == '/') { ++row; column = 0; continue; }
        // The middle character is the origin, and rows run downward while dy runs upward. In "...
        // / .OX / ..." the X stands at row 1, column 2, which gives (1,0).
        if (ch == 'X' || ch == 'O') cells.insert({column - 1, 1 - row});
        ++column;
    }
    return cells;
}

// With dy upward, a clockwise quarter turn about the origin takes (x, y) to (y, -x): the cell
// above, (0,1), goes to the right, (1,0).
std::set<Cell> turnClockwise(const std::set<Cell>& cells) {
    std::set<Cell> turned;
    for (auto [x, y] : cells) turned.insert({y, -x});
    return turned;
}

// Shifts the cells so that the smallest x and y become 0, which makes equal shapes compare equal
// wherever their origin lies. The start value 99 only has to exceed the coordinates of the small
// panels used here.
std::set<Cell> normalised(const std::set<Cell>& cells) {
    int minX = 99, minY = 99;
    for (auto [x, y] : cells) { minX = std::min(minX, x); minY = std::min(minY, y); }
    std::set<Cell> moved;
    for (auto [x, y] : cells) moved.insert({x - minX, y - minY});
    return moved;
}

TEST(PanelCatalogue, EveryPanelMatchesItsRow) {
    for (const PanelRow& row : PANEL_ROWS) {
        SCOPED_TRACE("panel " + std::to_string(row.panel));
        std::vector<Vec2> offsets = Const::retPanelInfo(row.panel);
        EXPECT_EQ(formatOffsets(offsets), row.offsets);
        EXPECT_EQ(cellsOf(row.panel), cellsOfPicture(row.picture));
        // Counted from the list and not from the set, because a set would hide an offset listed
        // twice.
        EXPECT_EQ(static_cast<int>(offsets.size()) + 1, row.cells);
        EXPECT_EQ(Const::henkanPanelC(row.panel), row.shapeClass);
        EXPECT_EQ(Const::henkanPanelB(row.panel), row.representative);
        for (const Vec2& c : offsets) {
            EXPECT_EQ(c.x, static_cast<float>(static_cast<int>(c.x)));
            EXPECT_EQ(c.y, static_cast<float>(static_cast<int>(c.y)));
        }
    }
}

TEST(PanelCatalogue, NumbersOutsideTheCatalogue) {
    // -1 and 27 lie just past either end of the catalogue. A tap hands such a number back
    // unchanged, while the two family lookups answer 99.
    for (int panel : {-1, 27, 99, -100000}) {
        SCOPED_TRACE(panel);
        EXPECT_TRUE(Const::retPanelInfo(panel).empty());
        EXPECT_EQ(Const::henkanPanelB(panel), 99);
        EXPECT_EQ(Const::henkanPanelC(panel), 99);
        EXPECT_EQ(Const::tapSuccessor(panel), panel);
    }
    // Panel 0 is valid and still has no offsets, so an empty list does not by itself mean an
    // unknown number.
    EXPECT_TRUE(Const::retPanelInfo(0).empty());
}

TEST(PanelCatalogue, EachCallReturnsItsOwnList) {
    std::vector<Vec2> first = Const::retPanelInfo(0);
    first.push_back({0, 0});
    EXPECT_EQ(first.size(), 1u);  // panel 0 plus its origin is a one-cell panel
    EXPECT_TRUE(Const::retPanelInfo(0).empty());

    // A caller may append the origin to the list it gets. If calls shared one list, the second
    // read would find five entries here instead of four.
    std::vector<Vec2> five = Const::retPanelInfo(5);
    five.push_back({0, 0});
    EXPECT_EQ(Const::retPanelInfo(5).size(), 4u);
}

TEST(PanelCatalogue, FamiliesShareCellCountAndFourTapsComeBack) {
    for (int panel = 0; panel < Const::PANEL_COUNT; ++panel) {
        SCOPED_TRACE(panel);
        const int rep = Const::henkanPanelB(panel);
        EXPECT_EQ(cellsOf(panel).size(), cellsOf(rep).size());
        EXPECT_EQ(Const::henkanPanelC(panel), Const::henkanPanelC(rep));
        EXPECT_LE(rep, panel);  // the representative is the smallest member

        // Families have one, two or four members, and each of these sizes divides four, so four
        // taps end on the panel they began with.
        int p = panel;
        for (int tap = 0; tap < 4; ++tap) {
            p = Const::tapSuccessor(p);
            EXPECT_EQ(Const::henkanPanelB(p), rep);  // a tap never leaves the family
        }
        EXPECT_EQ(p, panel);
    }
    for (int fixed : {0, 5, 26}) EXPECT_EQ(Const::tapSuccessor(fixed), fixed);
}

// A tap turns the piece a quarter turn clockwise on screen. In four-member families and
// the straight tromino the turn is about the origin; the other two-member families may
// move the origin to another cell.
TEST(PanelCatalogue, TapSuccessorIsAQuarterTurnClockwise) {
    for (int panel = 0; panel < Const::PANEL_COUNT; ++panel) {
        const int next = Const::tapSuccessor(panel);
        if (next == panel) continue;
        SCOPED_TRACE(std::to_string(panel) + " -> " + std::to_string(next));
        const std::set<Cell> turned = turnClockwise(cellsOf(panel));
        // Panel 1 shows why the others need shifting: (0,0),(1,0) turns to (0,0),(0,-1), but panel
        // 2 is (0,0),(0,1). Both become (0,0),(0,1) once normalised.
        const bool aboutOrigin = panel >= 10 || panel == 3 || panel == 4;
        if (aboutOrigin) {
            EXPECT_EQ(turned, cellsOf(next));
        } else {
            EXPECT_EQ(normalised(turned), normalised(cellsOf(next)));
        }
    }
}

// Hands out the indexes it is given, so the order of the choice list shows.
class ScriptedRandom : public Random {
public:
    int range(int n) override {
        // Kept so that a test can check how many choices were on offer, not only which one was
        // taken.
        lastN = n;
        // Counts up by one on each call and wraps at n, so successive draws walk through a choice
        // list from its start.
        return next++ % n;
    }
    float range(float a, float) override { return a; }
    int next = 0;
    int lastN = -1;
};

TEST(RotatePanel, RepresentativeOffersItsFamilyInAscendingOrder) {
    ScriptedRandom random;
    std::vector<int> drawn;
    // The indexes 0 to 3 pick the four members in turn. This also relies on one whole-number draw
    // per call, since a second draw would skip a member.
    for (int i = 0; i < 4; ++i) drawn.push_back(Const::retRotatePanel(10, random));
    EXPECT_EQ(drawn, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(random.lastN, 4);

    // The four draws above left the counter at 4, which modulo 2 would pick panel 1 again. Setting
    // it to 1 picks the second member, panel 2.
    random.next = 1;
    EXPECT_EQ(Const::retRotatePanel(1, random), 2);
    EXPECT_EQ(random.lastN, 2);
}

TEST(RotatePanel, OtherNumbersComeBackUnchanged) {
    SeededRandom random(7);
    // 13, 11 and 2 belong to families but do not represent them, so they are not turned at random.
    // Twenty repeats keep a random pick from passing by luck.
    for (int panel : {13, 11, 2, 0, 5, 26, 27, -1, 99}) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Const::retRotatePanel(panel, random), panel);
    }
}

TEST(RotatePanel, RandomOrientationCoversTheWholeFamily) {
    SeededRandom random(42);
    for (int panel : {10, 12, 14, 18, 22, 1, 3, 6, 8}) {
        SCOPED_TRACE(panel);
        std::set<int> seen;
        std::set<int> family;
        // Gathers the expected family by asking which panels share a representative, so the test
        // needs no member list of its own.
        for (int p = 0; p < Const::PANEL_COUNT; ++p) {
            if (Const::henkanPanelB(p) == Const::henkanPanelB(panel)) family.insert(p);
        }
        // With even draws, one given member of a family of four is missed with a chance of 0.75 to
        // the power 200, which is practically nil.
        for (int i = 0; i < 200; ++i) {
            // The panel must first be mapped to its representative. Passing 12 directly would give
            // back 12 each time, while its representative 10 reaches 10 to 13.
            seen.insert(Const::retRotatePanel(Const::henkanPanelB(panel), random));
        }
        EXPECT_EQ(seen, family);
    }
}

TEST(ColorConverter, ParsesHexAndFallsBackToBlack) {
    struct Case {
        const char* code;
        float alpha;
        Color expected;
    };
    // A code needs the # and exactly six hex digits, in either case. A refused code turns black
    // but keeps the alpha passed in. "#12 456" has the right length, so only its space rules it
    // out. Hex 80 is 128, hence 128/255 for the green of #FF8000.
    const Case cases[] = {
        {"#737373", 0.5f, {115 / 255.0f, 115 / 255.0f, 115 / 255.0f, 0.5f}},
        {"#FF8000", 1.0f, {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"#ff8000", 0.25f, {1.0f, 128 / 255.0f, 0.0f, 0.25f}},
        {"#aBcDeF", 0.0f, {0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 0.0f}},
        {"", 0.7f, {0, 0, 0, 0.7f}},
        {"737373", 0.7f, {0, 0, 0, 0.7f}},
        {"#73737", 0.7f, {0, 0, 0, 0.7f}},
        {"#7373737", 0.7f, {0, 0, 0, 0.7f}},
        {"#GG0000", 0.7f, {0, 0, 0, 0.7f}},
        {"#12 456", 0.7f, {0, 0, 0, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Color got = Const::ColorConverter(c.code, c.alpha);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }
    // 0.451 is about 115/255, the same red level as #737373 in the first case, and the wider
    // tolerance allows for the rounded decimal.
    EXPECT_NEAR(Const::ColorConverter(Const::CL_FADE, 0.5f).r, 0.451f, 0.001f);
}

}  // namespace
}  // namespace tangrelle
