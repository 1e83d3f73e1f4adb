/*
 * Generates random stages in parallel batches and prints the distinct ones that pass the filters.
 * The options are read wide, tested against the board, and only then narrowed into the generator's
 * settings. Each thread has its own SeededRuns and fills its own slots of a batch; the main thread
 * then prints the slots in run order, which keeps the output independent of the number of threads.
 */
#include <algorithm>
#include <cstdint>
#include <deque>
#include <iostream>
#include <limits>
#include <set>
#include <thread>

#include "Args.h"
#include "generator/SeededRuns.h"
#include "generator/StageGenerator.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"

namespace tangrelle::stagetool {

namespace {

constexpr const char* HELP =
    "usage: tangrelle-stages generate [options]\n"
    "Grows random stages with the stage generator and prints one stage info string per line.\n"
    "  --width W        board width 4..8 (default 6)\n"
    "  --one N          at most N single cells added by the search, 0..11 (default 1)\n"
    "  --around N       obstacle draws on the board's edge (default 2)\n"
    "  --blank N        obstacle cells inside the board, 0..(W-2)^2 (default 0)\n"
    "                   --around + --blank is at most W*W-2: two cells stay for pieces\n"
    "  --count N        stage strings to print, 0..10000000 (default 10)\n"
    "  --seed S         seed 0..9223372036854775807; run i uses a seed derived from (S, i)\n"
    "                   (default 1)\n"
    "  --jobs J         runs in parallel, 1..256; the output does not depend on J (default 1)\n"
    "  --pieces MIN-MAX keep only stages with this many pieces (always within 2..11; MIN\n"
    "                   at most what the board can hold: 8 on a 4x4 board)\n"
    "  --holes MIN-MAX  keep only stages with this many holes (MIN at most --around + --blank)\n"
    "  --max-runs R     give up after R runs, 1..9223372036854775807\n"
    "                   (default 2000 * count + 10000)\n"
    "Runs without a result, outside the filters or repeating an earlier string are skipped;\n"
    "the kept results are printed in run order. Settings no stage can meet exit 2.\n";

// The most pieces a board can hold: one cell of each piece, no two of them sharing an edge,
// is at most one colour of a chequer board.
int mostPieces(int width) {
    // The added 1 rounds up for odd widths, where one colour has a cell more. A 4x4 board gives 17
    // / 2 = 8; a 5x5 board gives 13, which MAX_PIECES caps.
    return std::min(StageInfo::MAX_PIECES, (width * width + 1) / 2);
}

// Generator counts as given on the command line, before they are known to fit an int.
struct GivenCounts {
    long long one = 1, around = 2, blank = 0;
};

// Settings that no run can meet, as a message naming the flags; empty when they can be met.
std::string impossibleSettings(int w, const GivenCounts& c, int piecesMin, int holesMin) {
    const std::string board = "a " + std::to_string(w) + "x" + std::to_string(w) + " board";
    if (c.one > StageGenerator::MAX_PANELS - 1)
        return "--one " + std::to_string(c.one) + ": the search adds at most " +
               std::to_string(StageGenerator::MAX_PANELS - 1) + " panels";
    const int inner = (w - 2) * (w - 2);
    if (c.blank > inner)
        return "--blank " + std::to_string(c.blank) + " exceeds the " + std::to_string(inner) +
               " inner cells of " + board;
    // On a 4x4 board with 4 blanks this leaves 16 - 2 - 4 = 10 cells. It cannot go negative,
    // because blank is at most the inner cells by now.
    const long long room = w * w - StageInfo::MIN_PIECES - c.blank;
    if (c.around > room)
        return "--around " + std::to_string(c.around) + ": " + board + " holds at most " +
               std::to_string(room) + " edge obstacles with --blank " + std::to_string(c.blank) +
               " (two cells stay for pieces)";
    if (piecesMin > mostPieces(w))
        return "--pieces: no stage on " + board + " has " + std::to_string(piecesMin) +
               " pieces (at most " + std::to_string(mostPieces(w)) + ")";
    if (holesMin > c.around + c.blank)
        return "--holes: " + std::to_string(holesMin) + " holes need at least that many obstacles; --around " +
               std::to_string(c.around) + " --blank " + std::to_string(c.blank) + " make at most " +
               std::to_string(c.around + c.blank);
    return {};
}

}  // namespace

int runGenerate(Args& args) {
    if (args.flag("--help")) {
        std::cout << HELP;
        return 0;
    }
    constexpr long long MOST = std::numeric_limits<long long>::max();
    MakeAutoSettings s;
    s.width = static_cast<int>(args.integer("--width", 6, StageInfo::MIN_WIDTH, StageInfo::MAX_WIDTH));
    // The counts are read wide here and bounded by the board below, with a message that
    // names the board.
    GivenCounts given;
    given.one = args.integer("--one", given.one, 0, MOST);
    given.around = args.integer("--around", given.around, 0, MOST);
    given.blank = args.integer("--blank", given.blank, 0, MOST);
    const long long count = args.integer("--count", 10, 0, 10000000);
    const uint64_t seed = static_cast<uint64_t>(args.integer("--seed", 1, 0, MOST));
    const int jobs = static_cast<int>(args.integer("--jobs", 1, 1, 256));
    // count is at most 10000000 here, also after a bad value, so the default cannot overflow; the
    // usual count of 10 gives 30000 runs.
    const long long maxRuns =
        args.integer("--max-runs", 2000 * count + 10000, 1, MOST);
    // The widest board, 8x8, has 64 cells, so without --holes no stage is dropped for its holes.
    int pMin = StageInfo::MIN_PIECES, pMax = StageInfo::MAX_PIECES, hMin = 0, hMax = 64;
    args.range("--pieces", pMin, pMax);
    args.range("--holes", hMin, hMax);
    // Clamping can turn a range around: "0-1" becomes 2-1, which the pMin > pMax test below
    // refuses.
    pMin = std::max(pMin, StageInfo::MIN_PIECES);
    pMax = std::min(pMax, StageInfo::MAX_PIECES);
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || !rest.empty()) {
        std::cerr << "generate: " << (args.ok() ? "unexpected argument " + shortValue(rest[0]) : args.error())
                  << "\n" << HELP;
        return 2;
    }
    std::string bad = impossibleSettings(s.width, given, pMin, hMin);
    if (bad.empty()) {
        // The casts to int are exact only because impossibleSettings has already bounded the three
        // counts.
        s.oneCount = static_cast<int>(given.one);
        s.aroundCount = static_cast<int>(given.around);
        s.blankCount = static_cast<int>(given.blank);
        bad = StageGenerator::checkSettings(s);
    }
    if (bad.empty() && pMin > pMax)
        bad = "--pieces: every stage has " + std::to_string(StageInfo::MIN_PIECES) + ".." +
              std::to_string(StageInfo::MAX_PIECES) + " pieces";
    if (!bad.empty()) {
        std::cerr << "generate: " << bad << "\n";
        return 2;
    }

    // One generator a thread, kept for all of its runs (its tables are made once).
    const StageFilter filter{pMin, pMax, hMin, hMax};
    std::deque<SeededRuns> runners;   // not moved: a generator holds its stop flag
    for (int j = 0; j < jobs; ++j) runners.emplace_back(s, seed, filter);

    std::set<std::string> seen;
    long long printed = 0, next = 0;
    // Each thread gets about 64 runs or more in a full batch: 1 job gives 256 runs, 8 jobs give
    // 512. A larger batch lowers the cost of starting threads but can compute more runs than are
    // printed.
    const long long batch = std::max<long long>(256, static_cast<long long>(jobs) * 64);
    while (printed < count && next < maxRuns) {
        // The last batch is shortened so that next never passes maxRuns.
        const long long n = std::min(batch, maxRuns - next);
        std::vector<std::string> out(static_cast<std::size_t>(n));
        std::vector<std::thread> workers;
        for (int j = 0; j < jobs; ++j) {
            workers.emplace_back([&, j] {
                SeededRuns& runs = runners[static_cast<std::size_t>(j)];
                // Thread j takes every jobs-th run; with 4 jobs thread 1 does runs 1, 5, 9 of the
                // batch. No two threads write the same slot, so out needs no lock.
                for (long long i = j; i < n; i += jobs) out[static_cast<std::size_t>(i)] = runs.run(next + i);
            });
        }
        // The threads read next and write out by reference, so both must stay untouched by this
        // thread until all have been joined.
        for (std::thread& t : workers) t.join();
        for (const std::string& line : out) {
            if (printed >= count) break;
            // seen lasts for the whole command, so a string repeated in a later batch is dropped
            // as well. An empty slot is a run that gave nothing to print.
            if (line.empty() || !seen.insert(line).second) continue;
            std::cout << line << "\n";
            ++printed;
        }
        next += n;
    }
    // The loop ends short of count only when the runs are used up; what was found has been printed
    // by then, and the exit code tells the difference.
    if (printed < count) {
        std::cerr << "generate: only " << printed << " of " << count << " stages after " << next
                  << " runs\n";
        return 1;
    }
    return 0;
}

}  // namespace tangrelle::stagetool
