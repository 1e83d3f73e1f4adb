// Latency of one settings write: the SQLite store (WAL, synchronous=FULL, one committed
// transaction per write) beside two baselines measured in the same run, the in-memory
// test store and a plain pwrite() + fsync() of a small file in the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "platform/testing/TestServices.h"
#include "storage/Progress.h"

namespace tangrelle {
namespace {

namespace fs = std::filesystem;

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

// Times each iteration and reports the mean, p50, p99 and max in microseconds.
template <class Write>
void timeWrites(benchmark::State& state, Write&& write) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write(i++);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    double sum = 0;
    for (double m : micros) sum += m;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_SqliteStoreSetInt(benchmark::State& state) {
    const std::string dir = makeBenchDir();
    testing::CaptureLog log;
    std::string error;
    auto store = SqliteStore::open(dir, log, error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    timeWrites(state, [&](int32_t i) { store->setInt("DATA_HINT_COUNT", i); });
    store.reset();
    fs::remove_all(dir);
}

void BM_SqliteStoreSetString(benchmark::State& state) {
    const std::string dir = makeBenchDir();
    testing::CaptureLog log;
    std::string error;
    auto store = SqliteStore::open(dir, log, error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A level-5 clear list: the largest text the game rewrites on a clear.
    std::string list;
    for (int s = 0; s < 100; ++s) list += s ? ",0" : "0";
    timeWrites(state, [&](int32_t i) {
        // Flip one entry per write so every write really changes the stored text.
        list[static_cast<size_t>(2 * (i % 100))] = (i / 100) % 2 == 0 ? '1' : '0';
        store->setString("DATA_SCORE_CAT_4", list);
    });
    store.reset();
    fs::remove_all(dir);
}

// The largest burst of writes the game makes at once: recording a clear (two deletes, the
// clear list, the bonus list on every fifth stage, the latest stage).
void BM_SqliteStoreRecordClear(benchmark::State& state) {
    const std::string dir = makeBenchDir();
    testing::CaptureLog log;
    std::string error;
    auto store = SqliteStore::open(dir, log, error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    initialiseProgress(*store);
    std::vector<int> clears(100, 0), bonus;
    timeWrites(state, [&](int32_t i) {
        const int stage = i % 100;
        if (stage == 0) {  // start the level over so every clear is a first clear
            std::fill(clears.begin(), clears.end(), 0);
            bonus.clear();
        }
        recordClear(*store, 4, stage, clears, bonus);
    });
    store.reset();
    fs::remove_all(dir);
}

void BM_BaselineMemoryStoreSetInt(benchmark::State& state) {
    testing::MemoryStore store;
    timeWrites(state, [&](int32_t i) { store.setInt("DATA_HINT_COUNT", i); });
}

void BM_BaselineWriteFsync(benchmark::State& state) {
    const std::string dir = makeBenchDir();
    const std::string path = dir + "/plain.bin";
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create the baseline file");
        return;
    }
    timeWrites(state, [&](int32_t i) {
        if (pwrite(fd, &i, sizeof i, 0) != sizeof i || fsync(fd) != 0) {
            state.SkipWithError("baseline write failed");
        }
    });
    ::close(fd);
    fs::remove_all(dir);
}

BENCHMARK(BM_SqliteStoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreSetString)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteStoreRecordClear)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineMemoryStoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineWriteFsync)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tangrelle
