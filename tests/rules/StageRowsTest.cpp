// Checks every row of the embedded stage table against the rules a stage must keep, so a
// bad row added to data/stages.txt shows up here with its level and stage.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/Const.h"
#include "rules/StageRows.h"

namespace tangrelle {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

bool toInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 3) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

struct Range {
    int low, high;
};
// Per level: the range of piece counts and of hole counts over its stages.
const Range PIECES[] = {{2, 4}, {3, 5}, {4, 6},  {3, 6},  {4, 8},  {4, 8},
                        {6, 9}, {6, 10}, {8, 11}, {8, 11}, {6, 8}, {7, 11}};
const Range HOLES[] = {{0, 0}, {0, 0},  {0, 1},  {0, 4},  {0, 7},  {0, 9},
                       {0, 10}, {0, 11}, {0, 14}, {0, 11}, {0, 11}, {0, 13}};

// Returns "" for a good row, else what is wrong with it.
std::string checkRow(int level, int stage, const std::string& info) {
    std::vector<std::string> fields = split(info, ':');
    if (fields.size() != 3) return "not three fields";
    int width = 0;
    if (!toInt(fields[0], width) || width != Const::boardWidth(level)) return "wrong width";

    std::vector<int> pieces;
    for (const std::string& item : split(fields[1], ',')) {
        int panel = 0;
        if (!toInt(item, panel) || panel >= Const::PANEL_COUNT) return "bad panel " + item;
        pieces.push_back(panel);
    }
    const int k = static_cast<int>(pieces.size());
    if (k < PIECES[level].low || k > PIECES[level].high) return "piece count out of range";

    std::vector<int> grid;
    for (const std::string& item : split(fields[2], ',')) {
        int value = 0;
        if (!toInt(item, value) || (value >= k && value != 98 && value != 99)) {
            return "bad grid entry " + item;
        }
        grid.push_back(value);
    }
    if (static_cast<int>(grid.size()) != width * width) return "grid is not width x width";
    int holes = 0;
    for (int v : grid) holes += v == 98;
    if (holes < HOLES[level].low || holes > HOLES[level].high) return "hole count out of range";

    auto at = [&](int row, int column) {
        return row < 0 || column < 0 || row >= width || column >= width ? -1
                                                                         : grid[row * width + column];
    };

    // Each piece covers exactly its panel's cells somewhere on the board.
    for (int p = 0; p < k; ++p) {
        // On the tutorial stage piece 2 is listed upright but lies flat; the player turns it.
        const int panel = (level == 0 && stage == 0 && p == 2) ? 1 : pieces[p];
        std::set<int> marked;
        for (int i = 0; i < width * width; ++i) {
            if (grid[i] == p) marked.insert(i);
        }
        bool found = false;
        for (int origin : marked) {
            std::set<int> covered{origin};
            bool inside = true;
            for (const Vec2& c : Const::retPanelInfo(panel)) {
                int column = origin % width + static_cast<int>(c.x);
                int row = origin / width - static_cast<int>(c.y);
                if (column < 0 || column >= width || row < 0 || row >= width) inside = false;
                covered.insert(row * width + column);
            }
            if (inside && covered == marked) found = true;
        }
        if (!found) return "piece " + std::to_string(p) + " is not its panel's shape";
    }

    // Pieces never share an edge; every 99 cell does share one with a piece.
    const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
    for (int row = 0; row < width; ++row) {
        for (int column = 0; column < width; ++column) {
            const int v = at(row, column);
            for (int d = 0; d < 4; ++d) {
                const int n = at(row + dr[d], column + dc[d]);
                if (v < k && n >= 0 && n < k && n != v) return "pieces share an edge";
            }
            if (v == 99) {
                bool touches = false;
                for (int d = 0; d < 4; ++d) {
                    const int n = at(row + dr[d], column + dc[d]);
                    touches = touches || (n >= 0 && n < k);
                }
                if (!touches) return "a free cell touches no piece";
            }
        }
    }

    // All pieces hang together through corner contacts.
    std::vector<std::set<int>> links(static_cast<size_t>(k));
    for (int row = 0; row < width; ++row) {
        for (int column = 0; column < width; ++column) {
            const int v = at(row, column);
            if (v >= k) continue;
            for (int drow : {-1, 1}) {
                for (int dcol : {-1, 1}) {
                    const int n = at(row + drow, column + dcol);
                    if (n >= 0 && n < k && n != v) links[static_cast<size_t>(v)].insert(n);
                }
            }
        }
    }
    std::set<int> reached{0};
    std::vector<int> todo{0};
    while (!todo.empty()) {
        int p = todo.back();
        todo.pop_back();
        for (int n : links[static_cast<size_t>(p)]) {
            if (reached.insert(n).second) todo.push_back(n);
        }
    }
    if (static_cast<int>(reached.size()) != k) return "pieces are not connected by corners";
    return "";
}

TEST(StageRows, EveryRowKeepsTheStageRules) {
    std::set<std::string> seen;
    std::set<std::pair<int, int>> places;
    for (const StageRow* row = STAGE_ROWS; row->level >= 0; ++row) {
        SCOPED_TRACE("level " + std::to_string(row->level) + " stage " + std::to_string(row->stage));
        ASSERT_LT(row->level, Const::CATEGORY_COUNT);
        ASSERT_LT(row->stage, Const::retMondaiCount(row->level));
        EXPECT_TRUE(places.insert({row->level, row->stage}).second) << "stage listed twice";
        EXPECT_TRUE(seen.insert(row->info).second) << "same string as another stage";
        EXPECT_EQ(checkRow(row->level, row->stage, row->info), "");
    }
}

// The checker itself must catch the faults it claims to; each broken copy of a good row
// shows one of them.
TEST(StageRows, CheckerRejectsBrokenRows) {
    const std::string good = "4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99";
    ASSERT_EQ(checkRow(0, 1, good), "");
    const std::pair<const char*, const char*> broken[] = {
        {"5:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99", "wrong width"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2", "grid is not width x width"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,7", "bad grid entry 7"},
        {"4:1,20,1:1,1,99,99,1,99,0,99,1,99,99,99,99,2,2,99", "piece 0 is not its panel's shape"},
        {"4:1,20,1:1,1,99,99,1,0,0,99,1,99,99,99,99,2,2,99", "pieces share an edge"},
        {"4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,99,99,99",
         "piece 2 is not its panel's shape"},
        {"4:1,20:1,1,99,99,1,99,0,0,1,99,99,99,99,99,99,99", "a free cell touches no piece"},
    };
    for (const auto& [row, why] : broken) EXPECT_EQ(checkRow(0, 1, row), why) << row;
    // Two dominoes far apart: no corner contact between them.
    EXPECT_EQ(checkRow(0, 1, "4:1,1:0,0,99,99,99,99,99,99,99,99,99,99,99,99,1,1"),
              "a free cell touches no piece");
    // Two groups of pieces either side of a column of holes.
    const std::string split6 =
        "6:2,2,2,2,2,2,2:"
        "0,99,98,99,3,99,0,99,98,99,3,99,99,1,98,4,99,5,"
        "99,1,98,4,99,5,2,99,98,99,6,99,2,99,98,99,6,99";
    EXPECT_EQ(checkRow(4, 0, split6), "pieces are not connected by corners");
}

}  // namespace
}  // namespace tangrelle
