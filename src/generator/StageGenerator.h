#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generator/StepBits.h"
#include "platform/SeededBlockStream.h"
#include "platform/Services.h"

namespace tangrelle {

// Settings of one generator run (the generator screen's fields of the same names).
struct MakeAutoSettings {
    int width = 6;        // board width W, 4..8 (StageInfo::MIN_WIDTH..MAX_WIDTH)
    int oneCount = 2;     // at most this many single cells added by the search
    int aroundCount = 2;  // obstacle draws on the board's edge
    int blankCount = 1;   // obstacle cells inside the board, off the edge
};

// Outcome of one run.
struct MakeAutoResult {
    bool isGoal = false;                 // a finished board was found
    bool stopped = false;                // the run was ended by a stop request
    std::string error;                   // settings that cannot be honoured; empty when fine
    std::vector<int> goalIndexArray;     // finished board in working values (see below)
    std::vector<int> goalUsePanelList;   // catalogue panel numbers, entry k holds value k
    std::string addStr;                  // the stage info string of the finished board
    int loopCount = 0;                   // successful placements made by the search
};

// The pure generator: lays out a random board with obstacles, then grows panels on it by a
// depth-first search in which every new panel meets an earlier one at a corner and none
// shares an edge with another. The random source and the log sink are passed in, so the
// generator screen, the command line and the tests share it. A run can be stopped from
// another thread through requestStop().
//
// Working values of a board cell: -1 free, -2 blocked, -3 obstacle, k >= 0 covered by panel k.
class StageGenerator {
public:
    static constexpr int FREE = -1;
    static constexpr int BLOCKED = -2;
    static constexpr int OBSTACLE = -3;
    static constexpr int MAX_PANELS = 12;
    static constexpr int LOOP_LIMIT = 10000;
    static constexpr int MAX_BOARD_DRAWS = 100000;

    explicit StageGenerator(MakeAutoSettings settings);

    // Empty when the settings can be run, else a message naming the bad setting.
    static std::string checkSettings(const MakeAutoSettings& settings);

    // One run: clears a pending stop request first. `log` may be null (no text is made).
    MakeAutoResult start(Random& random, Log* log);
    // One run without clearing the stop request (the screen clears it on its own thread
    // before it hands the run to a worker, so an early STOP is not lost).
    MakeAutoResult run(Random& random, Log* log);

    void requestStop() { stopFlg.store(true, std::memory_order_relaxed); }
    void clearStop() { stopFlg.store(false, std::memory_order_relaxed); }
    bool stopRequested() const { return stopFlg.load(std::memory_order_relaxed); }

    const MakeAutoSettings& settings() const { return settings_; }

    // Formats used by the log and the output line (also used by tests).
    static std::string formatBoard(const std::vector<int>& board, int width, bool finished);
    static std::string formatOutput(int width, const std::vector<int>& usePanels,
                                    const std::vector<int>& board);

private:
    static constexpr int PANELS = 81;  // the generator's panel shapes
    using Board = std::array<int8_t, 64>;
    struct UseList {
        std::array<int8_t, MAX_PANELS + 1> panels{};
        int count = 0;
    };
    struct Offset {
        int dx, dy, delta;
    };
    struct GenPanel {
        int panel = 0;
        int count = 0;
        std::array<Offset, 5> cells{};  // route, then the entry cell (0, 0) last
    };

    bool drawBoard(Board& board, int& firstCell, Random& random, Log* log, MakeAutoResult& out);
    // One search step (instantiated for SeededBlockStream and SeededRandom, with the draws
    // inlined, and for any other Random) placing the panel of value loopNo; its free cells and panel cells are
    // `free` and `panels`. The path under way is kept in path_ and placed_, entry k for the
    // panel of value k: a step writes its own entry, which its siblings overwrite, so the
    // entries below loopNo are those of the path that led to it. The finished board is
    // built from them, searchBoard_ (the first panel and the obstacles) and the masks.
    template <class R>
    void makeRoot(R& random, uint64_t free, uint64_t panels, int oneUse, int loopNo);
    // Bit i set where cell i is free / covered by a panel.
    uint64_t freeCells(const Board& board) const;
    uint64_t panelCells(const Board& board) const;
    // Whether panel n fits with its entry cell on a (cells on the board and free).
    bool fits(uint64_t freeCells, int n, int a) const {
        return fitsIn(panelMasks_[static_cast<std::size_t>(a * PANELS + n)], freeCells);
    }
    static bool fitsIn(uint64_t need, uint64_t freeCells) {
        return (need != 0) & ((need & ~freeCells) == 0);  // no branch: the outcome is random
    }
    // Covers the cells of panel n entered at a (which fits) with value and lists them.
    int put(Board& board, int n, int a, int value, std::array<int, 5>& covered) const;
    void block(Board& board, const std::array<int, 5>& covered, int coveredCount) const;
    std::vector<int> toVector(const Board& board) const;
    int exitsOf(int n) const;

    MakeAutoSettings settings_;
    int cellCount_ = 0;
    StepBits::Instructions instructions_;
    std::array<GenPanel, PANELS> genPanels_{};
    struct PanelList {
        std::array<int8_t, 40> panels{};
        int count = 0;
    };
    std::array<PanelList, 4> targetLists_;  // contact kinds "1".."4"
    std::array<int8_t, 64> colOf_{};             // of each cell index
    uint64_t notFirstCol_ = 0, notLastCol_ = 0;  // cells off the left / right edge
    // Cells of panel n entered at cell a, index a * PANELS + n (the panels tried on one cell
    // lie together); 0 where the panel leaves the board.
    std::vector<uint64_t> panelMasks_;
    // The same masks in the order of the contact lists: index (kind * 64 + a) * LIST_STRIDE + j
    // for entry j of list kind (0..3), and entry count for the single cell that may follow it;
    // StepBits::NEVER where the panel leaves the board and past the list's end.
    static constexpr int LIST_STRIDE = StepBits::LIST;
    std::vector<uint64_t> listMasks_;
    // The same cells with their neighbours on the board: what a placed panel takes from the
    // free cells.
    std::vector<uint64_t> listBlocked_;
    // The entries of a contact list come in runs that leave the entry cell the same way
    // (the single cell last, leaving it no way): a run can only fit where the cells next
    // to the entry cell that it needs are free. Per (kind * 64 + a), the runs that stay on
    // the board.
    struct Run {
        int8_t begin = 0, end = 0;
        uint64_t next = 0;  // the cells next to the entry cell that the run's panels cover
    };
    struct Runs {
        std::array<Run, 4> runs{};
        int count = 0;
    };
    std::vector<Runs> listRuns_;

    // State of the run under way.
    Board searchBoard_{};
    uint64_t obstacles_ = 0;
    Log* log_ = nullptr;
    std::atomic<bool> stopFlg{false};
    bool isGoal = false;
    int oneCountRan = 0;
    int loopCount = 0;
    UseList path_;
    std::array<uint64_t, MAX_PANELS> placed_{};  // cells of the panel of value k, k >= 1
    Board goalIndexArray{};
    UseList goalUsePanelList;
    // The draws of a SeededRandom's runs, kept from run to run for its memory.
    std::unique_ptr<SeededBlockStream> stream_;
};

}  // namespace tangrelle
