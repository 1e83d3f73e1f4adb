// Latency of settings writes on the SQLite store (WAL, synchronous=FULL, one committed
// transaction per write). Each SQLite benchmark interleaves a baseline in the same folder,
// a plain pwrite() + fsync() of a small file, so both see the same disk at the same moment
// and the ratio stays meaningful on a busy machine. The in-memory test store is a second
// baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"
#include "support/ServiceDoubles.h"

namespace tangrelle {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder for the files: $TANGRELLE_BENCH_DIR if set (to measure another disk), else the
// system temporary folder.
std::string makeBenchDir() {
    const char* base = std::getenv("TANGRELLE_BENCH_DIR");
    std::string pattern =
        (fs::path(base ? base : fs::temp_directory_path().string()) / "tangrelle-bench-XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

struct Latencies {
    std::vector<double> micros;

    void add(Clock::time_point start, Clock::time_point end) {
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    double quantile(double q) {
        std::sort(micros.begin(), micros.end());
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    }
    double mean() const {
        double sum = 0;
        for (double m : micros) sum += m;
        return sum / static_cast<double>(micros.size());
    }
};

void report(benchmark::State& state, Latencies& measured, const char* prefix = "") {
    if (measured.micros.empty()) return;
    const std::string p = prefix;
    state.counters[p + "min_us"] = measured.quantile(0.0);
    state.counters[p + "mean_us"] = measured.mean();
    state.counters[p + "p50_us"] = measured.quantile(0.50);
    state.counters[p + "p99_us"] = measured.quantile(0.99);
    state.counters[p + "max_us"] = measured.quantile(1.0);
}

// A store in its own temporary folder plus the baseline file beside it.
class Bench {
public:
    // `before`: run once on the folder first (open, write, close), as an earlier session of
    // the game would.
    explicit Bench(benchmark::State& state, const std::function<void(SqliteStore&)>& before = {})
        : state_(state), dir_(makeBenchDir()) {
        std::string error;
        if (before) {
            auto earlier = SqliteStore::open(dir_, log_, error);
            if (earlier) before(*earlier);
        }
        store_ = SqliteStore::open(dir_, log_, error);
        if (!store_) {
            state.SkipWithError(error.c_str());
            return;
        }
        fd_ = ::open((dir_ + "/baseline.bin").c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
        if (fd_ < 0) state.SkipWithError("cannot create the baseline file");
    }
    ~Bench() {
        if (fd_ >= 0) ::close(fd_);
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ready() const { return store_ && fd_ >= 0; }
    SqliteStore& store() { return *store_; }

    // Times `write` once per iteration, each followed by one timed baseline write.
    template <class Write>
    void run(Write&& write) {
        Latencies sqlite, baseline;
        const size_t n = static_cast<size_t>(state_.max_iterations);
        sqlite.micros.reserve(n);
        baseline.micros.reserve(n);
        int32_t i = 0;
        for (auto _ : state_) {
            auto start = Clock::now();
            write(i);
            sqlite.add(start, Clock::now());

            start = Clock::now();
            if (pwrite(fd_, &i, sizeof i, 0) != sizeof i || fsync(fd_) != 0) {
                state_.SkipWithError("baseline write failed");
                break;
            }
            baseline.add(start, Clock::now());
            ++i;
        }
        report(state_, sqlite);
        report(state_, baseline, "fsync_");
        if (!baseline.micros.empty()) {
            state_.counters["p99_vs_fsync"] = sqlite.quantile(0.99) / baseline.quantile(0.99);
        }
        if (!log_.lines.empty()) state_.SkipWithError(log_.lines.front().c_str());
    }

private:
    benchmark::State& state_;
    std::string dir_;
    doubles::CaptureLog log_;
    std::unique_ptr<SqliteStore> store_;
    int fd_ = -1;
};

void BM_SqliteStoreSetInt(benchmark::State& state) {
    Bench bench(state);
    if (!bench.ready()) return;
    bench.run([&](int32_t i) { bench.store().setInt("DATA_HINT_COUNT", i); });
}

void BM_SqliteStoreSetString(benchmark::State& state) {
    Bench bench(state);
    if (!bench.ready()) return;
    // A level-5 clear list: the longest text the game rewrites on a clear.
    std::string list;
    for (int s = 0; s < 100; ++s) list += s ? ",0" : "0";
    bench.run([&](int32_t i) {
        // Flip one entry per write so every write really changes the stored text.
        list[static_cast<size_t>(2 * (i % 100))] = (i / 100) % 2 == 0 ? '1' : '0';
        bench.store().setString("DATA_SCORE_CAT_4", list);
    });
}

// Clears every stage in order, as a player going through the game (every clear a first
// clear of a real list, every fifth one a bonus clear).
class ClearWalk {
public:
    ClearWalk() { state_.hintCount = 5; }
    ClearOutcome next(SettingsStore& store) {
        if (stage_ == Const::retMondaiCount(catNo_)) {
            catNo_ = (catNo_ + 1) % Const::CATEGORY_COUNT;
            stage_ = 0;
            state_.categoryClearArray.clear();  // the screen of the next level
        }
        return recordClear(store, catNo_, stage_++, state_);
    }

private:
    ClearState state_;
    int catNo_ = 0, stage_ = 0;
};

void timeClears(benchmark::State& state, Bench& bench) {
    initialiseProgress(bench.store());
    ClearWalk walk;
    int bonusClears = 0;
    bench.run([&](int32_t) {
        const ClearOutcome outcome = walk.next(bench.store());
        if (!outcome.firstClear || !outcome.saved) state.SkipWithError("the clear was not recorded");
        if (outcome.bonusGranted) ++bonusClears;
    });
    state.counters["bonus_clears"] = bonusClears;
}

// The largest burst of writes the game makes at once: recording a clear, as the play screen
// does it (one transaction: the two deletes, the clear list, the clear count, the bonus list
// and its hints on every fifth stage, the latest stage), for all 750 stages in order. On a
// new folder: the journal file grows with every commit.
void BM_SqliteStoreRecordClear(benchmark::State& state) {
    Bench bench(state);
    if (bench.ready()) timeClears(state, bench);
}

// The same in a later session: an earlier one (750 clears, then a reset) left the journal
// file at its size, so commits write into space the file already has.
void BM_SqliteStoreRecordClearLaterSession(benchmark::State& state) {
    Bench bench(state, [](SqliteStore& earlier) {
        initialiseProgress(earlier);
        ClearWalk walk;
        for (int i = 0; i < 750; ++i) walk.next(earlier);
        earlier.deleteAll();
    });
    if (bench.ready()) timeClears(state, bench);
}

// The same clears written the way the game wrote them before it grouped them: each write
// its own committed transaction (two deletes, the list, the bonus list and, on every fifth
// stage, the hint count later, the latest stage). For comparison in the same run.
void BM_SqliteStoreClearAsSeparateWrites(benchmark::State& state) {
    Bench bench(state);
    if (!bench.ready()) return;
    initialiseProgress(bench.store());
    SqliteStore& store = bench.store();
    std::vector<int> codes, bonus;
    int catNo = 0, stage = 0, hints = 5;
    bench.run([&](int32_t) {
        const int count = Const::retMondaiCount(catNo);
        if (stage == count) {
            catNo = (catNo + 1) % Const::CATEGORY_COUNT;
            stage = 0;
        }
        if (stage == 0) codes.assign(static_cast<size_t>(Const::retMondaiCount(catNo)), 0);
        store.deleteKey(Const::DATA_DEF_PANEL_INFO);
        store.deleteKey(Const::DATA_HINT_USE);
        codes[static_cast<size_t>(stage)] = 1;
        store.setString(scoreKey(catNo), joinIntList(codes));
        if (stage % 5 == 4) {
            bonus.push_back(Const::retCurrentMondai(catNo, stage));
            store.setString(Const::DATA_BONUS_HINT, joinIntList(bonus));
            store.setInt(Const::DATA_HINT_COUNT, hints += 3);
        }
        store.setInt(latestKey(catNo), stage + 1 < Const::retMondaiCount(catNo) ? stage + 1 : -1);
        ++stage;
    });
}

void BM_BaselineMemoryStoreSetInt(benchmark::State& state) {
    doubles::MemoryStore store;
    Latencies measured;
    measured.micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store.setInt("DATA_HINT_COUNT", i++);
        measured.add(start, Clock::now());
    }
    report(state, measured);
}

BENCHMARK(BM_SqliteStoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreSetString)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreRecordClear)->Iterations(750)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreRecordClearLaterSession)->Iterations(750)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreClearAsSeparateWrites)->Iterations(750)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineMemoryStoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tangrelle
