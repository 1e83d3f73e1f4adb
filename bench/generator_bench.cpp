// Generator runs per second on 6 x 6 and 8 x 8 boards. The baseline is a plain copy of the
// same run (std::vector boards, the table lists fetched anew at every step, the board text
// built even though nobody reads it); it makes the same random draws, so both grow the same
// stages and the ratio is the cost per run.
//
// The ToolPath ones time what `tangrelle-stages generate --width 8 --seed 1` does for each of
// its runs: the tool's settings for that width (one single cell, two edge draws, no inner
// obstacle), run i seeded from (1, i) through SeededRuns, one generator for all runs. The
// plain copy beside it makes a fresh generator for every run, as the tool once did.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/MakeAutoConst.h"
#include "generator/SeededRuns.h"
#include "generator/StageGenerator.h"
#include "platform/SeededRandom.h"

namespace tangrelle {
namespace {

// Cells hold -1 when free, -2 when closed off beside a piece, -3 for an obstacle, and otherwise
// the number of the piece on them. Every draw from random_ must keep its order and its bound: one
// draw more or less shifts the stream, and the stage no longer matches the one from
// StageGenerator.
class PlainGenerator {
public:
    // The random source is held by reference, so it must outlive this object.
    PlainGenerator(MakeAutoSettings s, Random& random) : s_(s), random_(random) {}

    std::string start() {
        const int w = s_.width;
        loopCount_ = 0;
        isGoal_ = false;
        // Drawn once per run and then fixed as the cap on panel 0 in the search. With oneCount 2
        // the draw gives 0, 1 or 2.
        oneCountRan_ = random_.range(s_.oneCount + 1);
        std::vector<int> board;
        std::vector<int> use;
        // Repeats until the first piece fits. Each attempt needs a fresh board and an emptied use
        // list, since obstacles are drawn anew and the panel is recorded before it is known to
        // fit.
        for (;;) {
            board.assign(static_cast<std::size_t>(w * w), -1);
            use.clear();
            if (s_.aroundCount != 0) {
                std::vector<int> edge;
                for (int i = 0; i < w * w; ++i) {
                    const int r = i / w, c = i % w;
                    if (r == 0 || r == w - 1 || c == 0 || c == w - 1) edge.push_back(i);
                }
                // The counter moves on only at the end of the body, so drawing a corner that is
                // already taken costs a draw but no pick. A taken side cell moves the obstacle
                // inwards instead.
                for (int pick = 0; pick < s_.aroundCount;) {
                    const int e = edge[static_cast<std::size_t>(random_.range(static_cast<int>(edge.size())))];
                    const int r = e / w, c = e % w;
                    int target = -1;
                    if (board[static_cast<std::size_t>(e)] != -3) {
                        target = e;
                    } else {
                        if ((r == 0 || r == w - 1) && (c == 0 || c == w - 1)) continue;
                        // Points from the edge towards the opposite side. At width 6 a taken cell
                        // 3 in the top row gives step 6, and the cells tried are 9, 15, 21, 27 and
                        // 33.
                        const int step = r == 0 ? w : r == w - 1 ? -w : c == 0 ? 1 : -1;
                        for (int t = e + step, k = 1; k < w; ++k, t += step)
                            if (board[static_cast<std::size_t>(t)] != -3) {
                                target = t;
                                break;
                            }
                    }
                    ++pick;
                    if (target >= 0) board[static_cast<std::size_t>(target)] = -3;
                }
            }
            for (int k = 0; k < s_.blankCount; ++k) {
                for (;;) {
                    const int i = random_.range(w * w);
                    const int r = i / w, c = i % w;
                    // Edge cells and cells already taken are drawn again, so each round of the
                    // outer loop adds exactly one inner obstacle.
                    if (r == 0 || r == w - 1 || c == 0 || c == w - 1 || board[static_cast<std::size_t>(i)] != -1) continue;
                    board[static_cast<std::size_t>(i)] = -3;
                    break;
                }
            }
            // The panel is drawn before its anchor cell, and that order is part of the shared
            // random stream.
            const int n = random_.range(81);
            use.push_back(MakeAutoConst::henkanPanelA(n));
            const int a = random_.range(w * w);
            // The attempt works on a copy because place() may have written some cells before it
            // meets one that does not fit.
            std::vector<int> copy = board;
            std::vector<int> covered;
            if (place(copy, n, a, 0, covered)) {
                block(copy, covered);
                board = copy;
                break;
            }
        }
        boardText_ = text(board);
        // The first piece has number 0, so the search numbers its pieces from 1.
        makeRoot(board, 0, use, 1);
        // An empty string marks a run that found no full board, and the benchmarks count results
        // by it.
        if (!isGoal_) return {};
        return StageGenerator::formatOutput(w, goalUse_, goal_);
    }

private:
    // Lays panel n with its anchor on cell a and writes v into the cells it covers. Offsets count
    // y upwards while rows count downwards: at width 6, anchor 14 with offset (1, 1) covers cell
    // 9. On false, b and covered may be partly filled, so callers pass a copy and drop it.
    bool place(std::vector<int>& b, int n, int a, int v, std::vector<int>& covered) const {
        const int w = s_.width;
        std::vector<Vec2> route = MakeAutoConst::retPanelKeiro(n);
        route.push_back({0, 0});
        bool ok = true;
        for (const Vec2& o : route) {
            const int x = static_cast<int>(o.x), y = static_cast<int>(o.y);
            // Row and column are tested apart, because the index alone would let a piece wrap
            // round: at width 6, cell 5 with x = 1 gives index 6, which is on the board but in the
            // next row. The result is tested before b is read, which keeps the index in range.
            const bool on = a % w + x >= 0 && a % w + x < w && a / w - y >= 0 && a / w - y < w;
            ok = ok && on && b[static_cast<std::size_t>(a + x - w * y)] == -1;
            if (ok) {
                b[static_cast<std::size_t>(a + x - w * y)] = v;
                covered.push_back(a + x - w * y);
            }
        }
        return ok;
    }
    // Closes the free cells that share a side with the new piece, so later pieces can meet it only
    // at corners. It runs after the whole piece is laid, when its own cells are no longer -1 and
    // are left alone, as are obstacles.
    void block(std::vector<int>& b, const std::vector<int>& covered) const {
        const int w = s_.width;
        for (int e : covered) {
            std::vector<int> around;
            if (e - w >= 0) around.push_back(e - w);
            if (e + w < w * w) around.push_back(e + w);
            if (e % w != 0) around.push_back(e - 1);
            if (e % w != w - 1) around.push_back(e + 1);
            for (int t : around)
                if (b[static_cast<std::size_t>(t)] == -1) b[static_cast<std::size_t>(t)] = -2;
        }
    }
    std::string text(const std::vector<int>& b) const { return StageGenerator::formatBoard(b, s_.width, false); }

    // Depth-first search that draws one cell to fill, then tries the shuffled panels there, each
    // on its own copy of the board. Once a full board is found, pending calls return before
    // drawing anything, so the first goal stands and the stream stops there.
    void makeRoot(const std::vector<int>& b, int oneUse, const std::vector<int>& use, int loopNo) {
        if (isGoal_) return;
        const int w = s_.width;
        std::vector<int> cands;
        std::vector<std::string> kinds;
        bool anyFree = false;
        for (int i = 0; i < w * w; ++i) {
            if (b[static_cast<std::size_t>(i)] != -1) continue;
            anyFree = true;
            const int r = i / w, c = i % w;
            std::string k;
            // A free cell is a candidate when a diagonal neighbour belongs to a piece, and the
            // first match decides which panel list is used. At width 6, cell 14 looks at 7, 9, 19
            // and 21 in that order.
            if (r > 0 && c > 0 && b[static_cast<std::size_t>(i - w - 1)] >= 0) k = "1";
            else if (r > 0 && c < w - 1 && b[static_cast<std::size_t>(i - w + 1)] >= 0) k = "2";
            else if (r < w - 1 && c > 0 && b[static_cast<std::size_t>(i + w - 1)] >= 0) k = "3";
            else if (r < w - 1 && c < w - 1 && b[static_cast<std::size_t>(i + w + 1)] >= 0) k = "4";
            if (!k.empty()) {
                cands.push_back(i);
                kinds.push_back(k);
            }
        }
        // With no candidate left, a remaining free cell touches no piece's corner and the branch
        // is dead; with no free cell at all, the board is finished.
        if (cands.empty()) {
            if (anyFree) return;
            goal_ = b;
            goalUse_ = use;
            isGoal_ = true;
            return;
        }
        // The list holds one entry per piece, so a board gets at most 12. The test comes after the
        // goal test, so a board filled by its twelfth piece still counts.
        if (use.size() >= 12) return;
        const int pick = random_.range(static_cast<int>(cands.size()));
        std::vector<int> list = MakeAutoConst::retTargetPanelList(kinds[static_cast<std::size_t>(pick)]);
        // Panel 0 joins the list only while this branch has used fewer of them than the cap drawn
        // in start().
        if (oneUse < oneCountRan_) list.push_back(0);
        // Shuffles by moving a random entry to the front 100 times. All 100 draws are made
        // whatever the list's length, because the stream must advance exactly as in the generator.
        for (int k = 0; k < 100; ++k) {
            const int p = random_.range(static_cast<int>(list.size()));
            const int n = list[static_cast<std::size_t>(p)];
            list.erase(list.begin() + p);
            list.insert(list.begin(), n);
        }
        for (int n : list) {
            std::vector<int> copy = b;
            std::vector<int> covered;
            if (!place(copy, n, cands[static_cast<std::size_t>(pick)], loopNo, covered)) continue;
            block(copy, covered);
            std::vector<int> next = use;
            next.push_back(MakeAutoConst::henkanPanelA(n));
            ++loopCount_;
            // The count runs over the whole run, not one branch. Placement 9999 is still searched
            // further, while from 10000 on no placement is, and the search unwinds.
            if (loopCount_ <= 9999) makeRoot(copy, n == 0 ? oneUse + 1 : oneUse, next, loopNo + 1);
        }
    }

    MakeAutoSettings s_;
    Random& random_;
    int oneCountRan_ = 0, loopCount_ = 0;
    bool isGoal_ = false;
    // Valid only while isGoal_ is set, as start() resets the flag but leaves the old contents
    // here.
    std::vector<int> goal_, goalUse_;
    std::string boardText_;
};

// In order: width, most single cells, edge draws, inner obstacles.
const MakeAutoSettings SIX{6, 2, 2, 1};
const MakeAutoSettings EIGHT{8, 2, 3, 3};

// One generator serves all iterations, but each run gets its own random source, seeded 1, 2, 3 and
// so on, as in the baseline.
void BM_GeneratorRuns(benchmark::State& state, MakeAutoSettings s) {
    StageGenerator generator(s);
    uint64_t seed = 1;
    long goals = 0, placements = 0;
    for (auto _ : state) {
        SeededRandom random(seed++);
        const MakeAutoResult r = generator.start(random, nullptr);
        goals += r.isGoal;
        placements += r.loopCount;
        benchmark::DoNotOptimize(r.addStr.data());
    }
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["results"] = static_cast<double>(goals) / static_cast<double>(state.iterations());
    // Each placement leads to a search step that makes 101 random draws.
    state.counters["placements"] = static_cast<double>(placements) / static_cast<double>(state.iterations());
}

void BM_GeneratorRunsBaseline(benchmark::State& state, MakeAutoSettings s) {
    uint64_t seed = 1;
    long goals = 0;
    StageGenerator check(s);
    for (auto _ : state) {
        SeededRandom random(seed);
        PlainGenerator plain(s, random);
        const std::string out = plain.start();
        goals += !out.empty();
        if (seed <= 20) {  // same draws, same stage as the generator
            // A second source with the same seed is needed, since the plain run has already
            // advanced the first one.
            SeededRandom again(seed);
            if (check.start(again, nullptr).addStr != out) state.SkipWithError("baseline differs");
        }
        ++seed;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["results"] = static_cast<double>(goals) / static_cast<double>(state.iterations());
}

// The floor under the generator: only the random draws that the same runs make (counted in
// a first pass, then made with SeededRandom::skipRange, the cheapest way to leave the
// stream where the run leaves it). The search must make exactly these draws, so no run can
// be faster than this; "draws" per run is the work each run is bound to.
class CountingRandom final : public Random {
public:
    explicit CountingRandom(uint64_t seed) : inner(seed) {}
    // Counts the call and passes it on unchanged, so the generator sees the same numbers and takes
    // the same path as without the counter.
    int range(int n) override {
        ++draws;
        return inner.range(n);
    }
    float range(float a, float b) override {
        ++draws;
        return inner.range(a, b);
    }
    SeededRandom inner;
    long draws = 0;
};

void BM_GeneratorDrawsOnly(benchmark::State& state, MakeAutoSettings s) {
    StageGenerator generator(s);
    std::vector<long> draws;
    // Done before the timed loop. Entry i belongs to seed i + 1, which is why the loop below seeds
    // with i + 1.
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        CountingRandom counting(seed);
        generator.start(counting, nullptr);
        draws.push_back(counting.draws);
    }
    std::size_t i = 0;
    long made = 0;
    for (auto _ : state) {
        SeededRandom random(i + 1);
        const long n = draws[i];
        random.skipRange(36, static_cast<int>(n));
        made += n;
        // Starts over after the last recorded run, so the loop can go on for as many iterations as
        // the library asks.
        i = (i + 1) % draws.size();
        // Using the next number keeps the compiler from dropping the skipped draws as dead work.
        benchmark::DoNotOptimize(random.next());
    }
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

// The tool's runs 0, 1, 2, ... in order, as `generate --jobs 1` makes them.
const MakeAutoSettings TOOL_WIDTH8{8, 1, 2, 0};

void BM_GeneratorToolPath(benchmark::State& state) {
    // Lives across all iterations, so placements() is a total and is divided by the iteration
    // count below.
    SeededRuns runs(TOOL_WIDTH8, 1, StageFilter{});
    long long index = 0, kept = 0;
    for (auto _ : state) {
        const std::string stage = runs.run(index++);
        kept += !stage.empty();
        benchmark::DoNotOptimize(stage.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["runs/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["stages"] = static_cast<double>(kept) / n;
    state.counters["placements"] = static_cast<double>(runs.placements()) / n;
}

void BM_GeneratorToolPathPlain(benchmark::State& state) {
    long long index = 0, kept = 0;
    SeededRuns check(TOOL_WIDTH8, 1, StageFilter{});
    for (auto _ : state) {
        // Takes the seed of the tool's run with this index, so both benchmarks grow the same stage
        // at each index.
        SeededRandom random(SeededRuns::runSeed(1, index));
        PlainGenerator plain(TOOL_WIDTH8, random);
        const std::string out = plain.start();
        kept += !out.empty();
        // Only the first 20 runs are compared, and the index test comes first so that later
        // iterations skip the second run.
        if (index < 20 && check.run(index) != out) state.SkipWithError("baseline differs");
        ++index;
        benchmark::DoNotOptimize(out.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["runs/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["stages"] = static_cast<double>(kept) / n;
}

// The draws alone of the same runs (see BM_GeneratorDrawsOnly).
void BM_GeneratorToolPathDrawsOnly(benchmark::State& state) {
    StageGenerator generator(TOOL_WIDTH8);
    std::vector<long> draws;
    // Runs count from 0 here, so entry i belongs to run i and needs no offset.
    for (long long i = 0; i < 500; ++i) {
        CountingRandom counting(SeededRuns::runSeed(1, i));
        generator.start(counting, nullptr);
        draws.push_back(counting.draws);
    }
    std::size_t i = 0;
    long made = 0;
    for (auto _ : state) {
        SeededRandom random(SeededRuns::runSeed(1, static_cast<long long>(i)));
        const long n = draws[i];
        random.skipRange(36, static_cast<int>(n));
        made += n;
        i = (i + 1) % draws.size();
        benchmark::DoNotOptimize(random.next());
    }
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

// At least two seconds of timing, so that the averages rest on many runs, whose search lengths
// differ.
BENCHMARK(BM_GeneratorToolPath)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_GeneratorToolPathPlain)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_GeneratorToolPathDrawsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneratorRuns, board6x6, SIX)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneratorRunsBaseline, board6x6, SIX)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneratorRuns, board8x8, EIGHT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneratorRunsBaseline, board8x8, EIGHT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneratorDrawsOnly, board8x8, EIGHT)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tangrelle
