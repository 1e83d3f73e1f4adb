// One frame of the panel gallery with the real SDL renderer (software, dummy video driver,
// 640 x 1136 pixels) beside baselines measured in the same run: clearing and presenting an
// empty frame, and drawing 400 plain rectangles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "gallery/GalleryScreen.h"
#include "platform/Director.h"
#include "platform/SeededRandom.h"
#include "platform/sdl/FrontEnd.h"
#include "support/ServiceDoubles.h"

#include "support/FrontEndRig.h"

namespace tangrelle {
namespace {

// Each benchmark builds its own rig and must test ok before it uses frontEnd, because a failed
// set-up returns early and leaves the scene unregistered and not started.
struct GalleryRig : support::FrontEndRig {
    GalleryRig() {
        if (!ok) return;
        director.registerScene("GalleryScene", [](Services& s, const Viewport& v) {
            return std::make_unique<GalleryScreen>(s, v);
        });
        director.start("GalleryScene");
        // These frames run before any timing, so the cost of the first drawing stays out of the
        // figures.
        for (int i = 0; i < 3; ++i) frontEnd->frame(1.0f / 60.0f);   // rasterize once
    }
};

// Mean seconds per call. The clock is read once around the whole batch, which spreads its own cost
// over the calls. The calls count is the divisor, so it must be above zero.
template <class F>
double secondsPerCall(F&& f, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_GalleryFrame(benchmark::State& state) {
    GalleryRig rig;
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    const double empty = secondsPerCall([&] { rig.frontEnd->presentEmpty(); }, 50);
    for (auto _ : state) rig.frontEnd->frame(1.0f / 60.0f);
    // Timed by the same helper and for as many calls as the empty frame, so x_empty_frame divides
    // like by like: 6 ms over 1.5 ms gives 4.
    const double frame = secondsPerCall([&] { rig.frontEnd->frame(1.0f / 60.0f); }, 50);
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["x_empty_frame"] = frame / empty;
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    GalleryRig rig;
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    for (auto _ : state) rig.frontEnd->presentEmpty();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_PlainRects400(benchmark::State& state) {
    GalleryRig rig;
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    for (auto _ : state) rig.frontEnd->drawPlainRects(400);
}
BENCHMARK(BM_PlainRects400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangrelle
