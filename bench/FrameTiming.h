#pragma once

// Per-call timing for the frame and start-up benchmarks: every call is timed on its own so
// that a figure can be given as min / median / max, and each figure is put beside the
// baselines measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace tangrelle::bench {

struct Spread {
    double min = 0, median = 0, max = 0;   // milliseconds
};

inline Spread spreadOf(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
    return {ms.front(), median, ms.back()};
}

template <class F>
Spread timeEach(F&& f, int calls) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(calls));
    for (int i = 0; i < calls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return spreadOf(std::move(ms));
}

// name_min / name_med / name_max counters.
inline void putSpread(benchmark::State& state, const std::string& name, const Spread& s) {
    state.counters[name + "_min"] = s.min;
    state.counters[name + "_med"] = s.median;
    state.counters[name + "_max"] = s.max;
}

// A frame figure with the two frame baselines of the same run (medians, ms).
template <class Frame, class Empty, class Rects>
void reportFrame(benchmark::State& state, Frame&& frame, Empty&& empty, Rects&& rects, int calls = 300) {
    const Spread f = timeEach(frame, calls);
    const Spread e = timeEach(empty, 100);
    const Spread r = timeEach(rects, 100);
    putSpread(state, "frame_ms", f);
    state.counters["base_empty_ms"] = e.median;
    state.counters["base_rects400_ms"] = r.median;
    state.counters["x_empty"] = e.median > 0 ? f.median / e.median : 0;
    state.counters["x_rects400"] = r.median > 0 ? f.median / r.median : 0;
}

}  // namespace tangrelle::bench
