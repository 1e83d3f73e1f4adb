/*
 * Checks the generator's panel tables against each other and against the rules' shape catalogue. A
 * generator number leads through henkanPanelA to a catalogue panel and through retPanelKeiro to
 * the offsets of its other cells from the entry cell, while retTargetPanelList gives the numbers
 * offered for a contact kind. The same numbering runs through all three, so a change to one table
 * has to be matched in the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "generator/MakeAutoConst.h"
#include "rules/Const.h"
#include "rules/StageRules.h"

namespace tangrelle {
namespace {

TEST(MakeAutoConst, PanelNumberMapping) {
    struct Case { int n; int panel; };
    // Different numbers can share a panel, as 1 and 2 both give 1; 80 is the last number mapped,
    // and 99 is the answer outside the table, negatives included.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {9, 5}, {12, 5}, {13, 6}, {29, 10},
                          {40, 13}, {76, 25}, {77, 26}, {80, 26}, {81, 99}, {-1, 99}, {1000, 99}};
    for (const Case& c : cases) EXPECT_EQ(MakeAutoConst::henkanPanelA(c.n), c.panel) << c.n;
}

TEST(MakeAutoConst, RoutesOutsideTheTableAreEmpty) {
    for (int n : {0, 81, -1}) EXPECT_TRUE(MakeAutoConst::retPanelKeiro(n).empty()) << n;
}

// The entry cell plus the route is the catalogue shape of the panel, shifted; and the entry
// cell is a cell with one neighbour or two at a right angle.
TEST(MakeAutoConst, EveryRouteIsItsPanelsShape) {
    for (int n = 0; n < MakeAutoConst::GENERATOR_PANEL_COUNT; ++n) {
        std::vector<std::pair<int, int>> cells{{0, 0}};
        for (const Vec2& v : MakeAutoConst::retPanelKeiro(n)) {
            EXPECT_LE(std::abs(v.x), 2.0f);
            EXPECT_LE(std::abs(v.y), 2.0f);
            // Offsets have y pointing up while catalogue cells are (row, column) with rows going
            // down, so the offset (1, 2) becomes row -2, column 1.
            cells.emplace_back(-static_cast<int>(v.y), static_cast<int>(v.x));
        }
        // The set also holds the entry cell, so a route that steps back onto it fails here too.
        std::set<std::pair<int, int>> distinct(cells.begin(), cells.end());
        ASSERT_EQ(distinct.size(), cells.size()) << "repeated cell in route " << n;
        int minR = 99, minC = 99;
        for (auto [r, c] : cells) {
            minR = std::min(minR, r);
            minC = std::min(minC, c);
        }
        for (auto& [r, c] : cells) {
            r -= minR;
            c -= minC;
        }
        // Vectors compare element by element, so the cells are put in row-then-column order and
        // the order the route visits them in drops out.
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, StageRules::normalizedShape(MakeAutoConst::henkanPanelA(n))) << "route " << n;

        int neighbours = 0;
        bool horizontal = false, vertical = false;
        for (const Vec2& v : MakeAutoConst::retPanelKeiro(n)) {
            if (std::abs(v.x) + std::abs(v.y) == 1.0f) {
                ++neighbours;
                (v.x != 0.0f ? horizontal : vertical) = true;
            }
        }
        // Number 0 has an empty route, so it has no neighbour to count.
        if (n > 0) {
            EXPECT_TRUE(neighbours == 1 || (neighbours == 2 && horizontal && vertical)) << n;
        }
    }
}

TEST(MakeAutoConst, ContactKindLists) {
    struct Case { const char* kbn; std::size_t length; };
    // The digits of a pair count in one order only: 12 is a kind, 21 gives an empty list.
    const Case cases[] = {{"1", 35}, {"2", 35}, {"3", 35}, {"4", 35},
                          {"12", 55}, {"13", 55}, {"34", 55}, {"24", 55},
                          {"1234", 0}, {"", 0}, {"21", 0}, {"31", 0}, {"43", 0}, {"42", 0}, {"5", 0}};
    for (const Case& c : cases) {
        const std::vector<int> list = MakeAutoConst::retTargetPanelList(c.kbn);
        EXPECT_EQ(list.size(), c.length) << c.kbn;
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size()) << c.kbn;
        EXPECT_EQ(std::count(list.begin(), list.end(), 0), 0) << "the single cell is never offered";
    }
    const std::vector<int> one = MakeAutoConst::retTargetPanelList("1");
    EXPECT_EQ(std::vector<int>(one.begin(), one.begin() + 9), (std::vector<int>{15, 26, 77, 45, 60, 3, 7, 9, 13}));
    EXPECT_EQ(std::vector<int>(one.end() - 3, one.end()), (std::vector<int>{75, 36, 38}));
}

// A panel leaving its entry cell in one direction is offered by the two single-digit kinds
// that allow that direction; one leaving in two directions only by the kind that allows both.
TEST(MakeAutoConst, GroupsPartitionTheNumbers) {
    std::map<int, int> seen;
    for (const char* k : {"1", "2", "3", "4"})
        for (int n : MakeAutoConst::retTargetPanelList(k)) ++seen[n];
    // The four lists hold 4 x 35 = 140 entries over 80 numbers, which works out as 60 numbers
    // listed twice and 20 listed once.
    ASSERT_EQ(seen.size(), 80u);
    for (auto [n, times] : seen) {
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 80);
        int neighbours = 0;
        for (const Vec2& v : MakeAutoConst::retPanelKeiro(n))
            if (std::abs(v.x) + std::abs(v.y) == 1.0f) ++neighbours;
        EXPECT_EQ(times, neighbours == 2 ? 1 : 2) << n;
    }
}

TEST(MakeAutoConst, EachCallReturnsANewList) {
    std::vector<int> a = MakeAutoConst::retTargetPanelList("3");
    // If the caller's list were shared, the next call would return 36 entries.
    a.push_back(0);
    std::rotate(a.begin(), a.begin() + 5, a.end());
    EXPECT_EQ(MakeAutoConst::retTargetPanelList("3").size(), 35u);
    EXPECT_EQ(MakeAutoConst::retTargetPanelList("3").front(), 19);
    std::vector<Vec2> r = MakeAutoConst::retPanelKeiro(9);
    r.push_back({0, 0});
    EXPECT_EQ(MakeAutoConst::retPanelKeiro(9).size(), 4u);
}

}  // namespace
}  // namespace tangrelle
