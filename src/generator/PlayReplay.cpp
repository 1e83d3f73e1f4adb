/*
 * Plays stages move by move on a vector of cell kinds: a placement is taken only if
 * board::checkPlacement returns 0, and a board is finished when board::isSettled says so. The
 * replay first finds a panel and origin that cover each piece's listed cells, then keeps placing
 * the first piece that passes. The count is a depth-first search that copies the kinds for each
 * trial and takes back its piece counts and board record afterwards. Both start from startKinds
 * and lay pieces through put.
 */
#include "generator/PlayReplay.h"

#include <algorithm>
#include <map>
#include <set>

#include "rules/BoardRules.h"
#include "rules/Const.h"
#include "rules/StageRules.h"

namespace tangrelle {

namespace {

// Only holes are carried over from the grid; piece numbers are ignored, so every other cell starts
// out open to play.
std::vector<int> startKinds(const StageInfo& info) {
    std::vector<int> kinds(info.grid.size(), Const::PANEL_KBN_NONE);
    for (std::size_t i = 0; i < info.grid.size(); ++i)
        if (info.grid[i] == StageInfo::HOLE) kinds[i] = Const::PANEL_KBN_BLANK;
    return kinds;
}

// The panel cells are written first because the two board calls work on `kinds` and must find the
// new piece there.
void put(std::vector<int>& kinds, int w, const std::vector<int>& cells) {
    for (int c : cells) kinds[static_cast<std::size_t>(c)] = Const::PANEL_KBN_PANEL;
    std::vector<int> haitiList = cells;
    board::blockAround(kinds, w, w, haitiList);
    board::refreshCorners(kinds, w, w);
}

class PlayCounter {
public:
    // Pieces that share a key become one type with a count, so swapping two equal pieces is not
    // searched as a separate choice. With panels 7, 9, 7 and no turning, the types are 7 and 9
    // with counts 2 and 1. Both arguments are kept by reference and must outlive the counter.
    PlayCounter(const StageInfo& info, const SolveOptions& options) : info_(info), options_(options) {
        w_ = info.width;
        std::map<int, int> typeOf;
        for (int p = 0; p < info.pieceCount(); ++p) {
            const int panel = info.panels[static_cast<std::size_t>(p)];
            const int key = options.turning ? Const::henkanPanelB(panel) : panel;
            auto [it, fresh] = typeOf.emplace(key, static_cast<int>(orientations_.size()));
            if (fresh) {
                orientations_.push_back(options.turning ? StageRules::familyMembers(panel)
                                                        : std::vector<int>{panel});
                remaining_.push_back(0);
            }
            ++remaining_[static_cast<std::size_t>(it->second)];
            if (p == 0) firstType_ = it->second;
        }
    }

    SolveResult run() {
        std::vector<int> kinds = startKinds(info_);
        bool isFirst = true;
        // The hint is piece 0 on its listed cells, laid without a placement test. It uses up the
        // first move, so the search goes on with isFirst false.
        if (options_.hintFirst) {
            std::vector<int> cells;
            for (int i = 0; i < w_ * w_; ++i)
                if (info_.grid[static_cast<std::size_t>(i)] == 0) cells.push_back(i);
            put(kinds, w_, cells);
            std::sort(cells.begin(), cells.end());
            board_.push_back({firstType_, cells});
            --remaining_[static_cast<std::size_t>(firstType_)];
            isFirst = false;
        }
        dfs(kinds, isFirst);
        result_.solutions = static_cast<long long>(seen_.size());
        return result_;
    }

private:
    using Board = std::vector<std::pair<int, std::vector<int>>>;

    // Each level tries every remaining type, orientation and origin. `kinds` is never changed
    // here, so only remaining_ and board_ need undoing.
    void dfs(const std::vector<int>& kinds, bool isFirst) {
        if (result_.limitReached) return;
        ++result_.nodes;
        // A limit of 1000 stops at node 1001, which is counted but not searched; 0 or less means
        // no limit. Solutions found until then still count.
        if (options_.nodeLimit > 0 && result_.nodes > options_.nodeLimit) {
            result_.limitReached = true;
            return;
        }
        bool any = false;
        for (std::size_t t = 0; t < remaining_.size(); ++t) {
            if (remaining_[t] == 0) continue;
            any = true;
            for (int panel : orientations_[t]) {
                for (int o = 0; o < w_ * w_; ++o) {
                    if (board::checkPlacement(kinds, w_, w_, panel, o, isFirst) != 0) continue;
                    std::vector<int> next = kinds;
                    std::vector<int> cells = board::coveredCells(w_, w_, panel, o);
                    put(next, w_, cells);
                    // Cells are sorted so that the same set of cells compares equal whichever
                    // panel and origin covered it.
                    std::sort(cells.begin(), cells.end());
                    --remaining_[t];
                    board_.push_back({static_cast<int>(t), cells});
                    dfs(next, false);
                    board_.pop_back();
                    ++remaining_[t];
                }
            }
        }
        if (!any && board::isSettled(kinds)) {
            // A copy is sorted because board_ must stay in placement order for pop_back. In seen_,
            // all placement orders of one finished board become a single entry.
            Board b = board_;
            std::sort(b.begin(), b.end());
            seen_.insert(b);
        }
    }

    const StageInfo& info_;
    const SolveOptions& options_;
    int w_ = 0;
    int firstType_ = 0;
    std::vector<std::vector<int>> orientations_;
    std::vector<int> remaining_;
    Board board_;
    std::set<Board> seen_;
    SolveResult result_;
};

}  // namespace

std::string PlayReplay::replayListedSolution(const StageInfo& info, int turnedPiece) {
    const int w = info.width;
    const int k = info.pieceCount();
    // Each piece's cells and a panel with an origin that covers exactly them.
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(k));
    for (int i = 0; i < w * w; ++i) {
        const int v = info.grid[static_cast<std::size_t>(i)];
        if (v >= 0 && v < k) cells[static_cast<std::size_t>(v)].push_back(i);
    }
    std::vector<std::pair<int, int>> how(static_cast<std::size_t>(k), {-1, -1});  // panel, origin
    for (int p = 0; p < k; ++p) {
        const int listed = info.panels[static_cast<std::size_t>(p)];
        std::vector<int> panels = p == turnedPiece ? StageRules::familyMembers(listed)
                                                   : std::vector<int>{listed};
        for (int panel : panels) {
            // Only the piece's own cells are tried as origin. A piece with no cell in the grid
            // gets no match and is reported below.
            for (int o : cells[static_cast<std::size_t>(p)]) {
                std::vector<int> c = board::coveredCells(w, w, panel, o);  // empty when off the board
                std::sort(c.begin(), c.end());
                if (c == cells[static_cast<std::size_t>(p)]) how[static_cast<std::size_t>(p)] = {panel, o};
            }
        }
        if (how[static_cast<std::size_t>(p)].first < 0)
            return "piece " + std::to_string(p) + " cannot be placed as panel " + std::to_string(listed);
    }

    std::vector<int> kinds = startKinds(info);
    std::vector<bool> done(static_cast<std::size_t>(k), false);
    bool isFirst = true;
    for (int placed = 0; placed < k; ++placed) {
        int chosen = -1;
        // Takes the lowest-numbered unplaced piece that passes and never goes back on a choice.
        for (int p = 0; p < k && chosen < 0; ++p) {
            if (done[static_cast<std::size_t>(p)]) continue;
            if (isFirst && p != 0) continue;
            const auto [panel, o] = how[static_cast<std::size_t>(p)];
            if (board::checkPlacement(kinds, w, w, panel, o, isFirst) == 0) chosen = p;
        }
        if (chosen < 0) return "after " + std::to_string(placed) + " pieces no listed piece can be placed";
        const auto [panel, o] = how[static_cast<std::size_t>(chosen)];
        put(kinds, w, board::coveredCells(w, w, panel, o));
        done[static_cast<std::size_t>(chosen)] = true;
        isFirst = false;
    }
    if (!board::isSettled(kinds)) return "the listed solution leaves a free cell";
    return {};
}

SolveResult PlayReplay::countByPlay(const StageInfo& info, const SolveOptions& options) {
    PlayCounter counter(info, options);
    return counter.run();
}

}  // namespace tangrelle
