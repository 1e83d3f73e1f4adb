// Opening a stage from the title's stage grid, as a player does: the title fades to grey,
// the play screen is built and draws its first frame. Each run starts a fresh front end, so
// the play screen's pictures and texts are drawn for the first time in the run (the title's
// own are warm: the title has been on screen for a second). Timed per frame with the SDL
// software renderer on the dummy video driver, 640 x 1136 pixels:
//   - the first play frame (the frame in which the play screen first draws),
//   - the slowest frame of the fade that covers the switch,
// beside the steady play frame a second later and the frame baselines of the same run.
// Counters say what those frames did: pictures drawn, rasterized, and text lines rendered.
// The Unwarmed one opens the stage with no preview of the play screen during the fade (its
// factory makes none for the preview's services), so its first frame makes everything.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "FrameTiming.h"
#include "platform/Director.h"
#include "play/GameMgr.h"
#include "rules/Const.h"
#include "storage/Progress.h"
#include "title/TitleMgr.h"

#include "support/FrontEndRig.h"

namespace tangrelle {
namespace {

constexpr int LEVEL = 8;   // 8 x 8 boards
constexpr int RUNS = 10;

struct OpenRig : support::FrontEndRig {
    explicit OpenRig(bool previews) {
        if (!ok) return;
        director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<TitleMgr>(s, v);
        });
        director.registerScene("GameScene", [this, previews](Services& s, const Viewport& v) -> std::unique_ptr<Screen> {
            const bool preview = &s.store != &store;
            if (preview && !previews) return nullptr;
            return std::make_unique<GameMgr>(s, v);
        });
        initialiseProgress(store);
        store.setInt(Const::DATA_INIT, 2);
        director.start("TitleScene");
        run(60);
        title().pushCategory(LEVEL);
        run(60);
    }
    TitleMgr& title() { return dynamic_cast<TitleMgr&>(*director.screen()); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) frontEnd->frame(1.0f / 60.0f);
    }
    double timedFrame() {
        const auto start = std::chrono::steady_clock::now();
        frontEnd->frame(1.0f / 60.0f);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

struct FrameWork {
    double ms = 0;
    int drawn = 0;
    long rasterized = 0, rendered = 0;
};

struct OpenRun {
    FrameWork first, slowestFade, slowestIntro, steady;
    int fadeFrames = 0;
};

// Times one frame and what it did.
FrameWork measure(OpenRig& rig) {
    const sdl::FrontEnd::DrawStats before = rig.frontEnd->drawStats();
    FrameWork w;
    w.ms = rig.timedFrame();
    const sdl::FrontEnd::DrawStats after = rig.frontEnd->drawStats();
    w.drawn = after.drawnLastFrame;
    w.rasterized = after.picturesRasterized - before.picturesRasterized;
    w.rendered = after.textsRendered - before.textsRendered;
    return w;
}

bool openOnce(OpenRun& out, std::string& error, bool previews) {
    OpenRig rig(previews);
    if (!rig.ok) {
        error = rig.error;
        return false;
    }
    if (rig.title().mode() != TitleMgr::Mode::Stage) {
        error = "the level did not open its stage grid";
        return false;
    }
    rig.title().pushStage(0);
    // The fade's frames, up to the one that finishes it: at its end the director builds the
    // play screen, which draws in that same frame (its first frame).
    for (int i = 0; i < 120; ++i) {
        const FrameWork w = measure(rig);
        if (rig.director.sceneName() == "GameScene") {
            out.first = w;
            break;
        }
        if (w.ms > out.slowestFade.ms) out.slowestFade = w;
        ++out.fadeFrames;
    }
    if (rig.director.sceneName() != "GameScene") {
        error = "the stage did not open";
        return false;
    }
    // The intro's next frames bring the board in (its pictures are drawn from the second
    // frame on): the slowest of them counts with the first.
    for (int i = 0; i < 30; ++i) {
        const FrameWork w = measure(rig);
        if (w.ms > out.slowestIntro.ms) out.slowestIntro = w;
    }
    rig.run(60);
    out.steady = measure(rig);
    return true;
}

void stageOpen(benchmark::State& state, bool previews) {
    std::vector<OpenRun> runs;
    std::string error;
    for (auto _ : state) {
        for (int i = 0; i < RUNS; ++i) {
            OpenRun r;
            if (!openOnce(r, error, previews)) {
                state.SkipWithError(error.c_str());
                return;
            }
            runs.push_back(r);
        }
    }
    std::vector<double> first, intro, fade, steady;
    for (const OpenRun& r : runs) {
        first.push_back(r.first.ms);
        intro.push_back(r.slowestIntro.ms);
        fade.push_back(r.slowestFade.ms);
        steady.push_back(r.steady.ms);
    }
    bench::putSpread(state, "first_ms", bench::spreadOf(first));
    bench::putSpread(state, "intro_worst_ms", bench::spreadOf(intro));
    bench::putSpread(state, "fade_worst_ms", bench::spreadOf(fade));
    bench::putSpread(state, "steady_ms", bench::spreadOf(steady));
    const OpenRun& last = runs.back();
    state.counters["fade_frames"] = last.fadeFrames;
    state.counters["first_drawn"] = last.first.drawn;
    state.counters["first_rasterized"] = static_cast<double>(last.first.rasterized);
    state.counters["first_texts"] = static_cast<double>(last.first.rendered);
    state.counters["intro_worst_rasterized"] = static_cast<double>(last.slowestIntro.rasterized);
    state.counters["intro_worst_texts"] = static_cast<double>(last.slowestIntro.rendered);
    state.counters["fade_worst_rasterized"] = static_cast<double>(last.slowestFade.rasterized);
    state.counters["fade_worst_texts"] = static_cast<double>(last.slowestFade.rendered);
    state.counters["steady_drawn"] = last.steady.drawn;
    state.counters["steady_rasterized"] = static_cast<double>(last.steady.rasterized);
    // The frame baselines, in a fresh front end of the same size.
    support::FrontEndRig base;
    if (base.ok) {
        state.counters["base_empty_ms"] = bench::timeEach([&] { base.frontEnd->presentEmpty(); }, 100).median;
        state.counters["base_rects400_ms"] = bench::timeEach([&] { base.frontEnd->drawPlainRects(400); }, 100).median;
    }
}
void BM_StageOpenFirstFrame(benchmark::State& state) { stageOpen(state, true); }
void BM_StageOpenFirstFrameUnwarmed(benchmark::State& state) { stageOpen(state, false); }
BENCHMARK(BM_StageOpenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StageOpenFirstFrameUnwarmed)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tangrelle
