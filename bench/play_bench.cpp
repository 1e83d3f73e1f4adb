// One frame (update and draw with the SDL software renderer, dummy video driver, 640 x 1136
// pixels) of the play screen: an 8 x 8 stage with every free cell's corner marker flashing,
// and the result screen with its turning background. Baselines from the same run: clearing
// and presenting an empty frame, and drawing 400 plain rectangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "catalogue/Const.h"
#include "platform/Director.h"
#include "platform/SeededRandom.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/testing/TestServices.h"
#include "play/BoardRules.h"
#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "storage/Progress.h"

#include "../tests/support/FrontEndRig.h"

namespace tangrelle {
namespace {

struct PlayRig : support::FrontEndRig {
    PlayRig(int cat, int stage) {
        if (!ok) return;
        director.registerScene("GameScene", [](Services& s, const Viewport& v) {
            return std::make_unique<GameMgr>(s, v);
        });
        initialiseProgress(store);
        chooseStage(store, cat, stage);
        director.start("GameScene");
        run(2.2f);
    }

    GameMgr& mgr() { return dynamic_cast<GameMgr&>(*director.screen()); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) frontEnd->frame(1.0f / 60.0f);
    }
    void pointer(PointerPhase phase, Vec2 layout) {
        director.queuePointer(phase, director.viewport().toPixel(layout));
        frontEnd->frame(1.0f / 60.0f);
    }
    // Plays the stage's solution from the tray (a level without turning).
    void clearStage() {
        GameMgr& m = mgr();
        std::vector<bool> placed(static_cast<size_t>(m.pieceCount()), false);
        for (int p = 0; p < m.useHintCount; ++p) placed[static_cast<size_t>(p)] = true;
        for (int round = 0; round < m.pieceCount() * m.pieceCount(); ++round) {
            for (int p = 0; p < m.pieceCount(); ++p) {
                if (placed[static_cast<size_t>(p)]) continue;
                const size_t before = m.historyList.size();
                drop(p);
                if (m.historyList.size() > before) placed[static_cast<size_t>(p)] = true;
            }
        }
        run(4.5f);
    }
    void drop(int piece) {
        GameMgr& m = mgr();
        const auto& h = m.hintIndexArray;
        const int slot = static_cast<int>(std::find(h.begin(), h.end(), piece) - h.begin());
        const int want = m.selPanelArray[static_cast<size_t>(slot)];
        const int origin = board::solutionOrigin(m.hintPanelArray, m.width, m.height, piece, want);
        if (origin < 0) return;
        const Vec2 from = m.selPanelMgrs[static_cast<size_t>(slot)]->btnImg->worldPosition();
        const Vec2 to = m.stagePanelMgrList[static_cast<size_t>(origin)]->root->worldPosition() -
                        Vec2{0, layout::PICK_ABOVE};
        pointer(PointerPhase::Press, from);
        pointer(PointerPhase::Drag, (from + to) * 0.5f);
        pointer(PointerPhase::Drag, to);
        pointer(PointerPhase::Release, to);
        run(0.5f);
    }
};

template <class F>
double secondsPerCall(F&& f, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void report(benchmark::State& state, PlayRig& rig) {
    const double empty = secondsPerCall([&] { rig.frontEnd->presentEmpty(); }, 50);
    const double rects = secondsPerCall([&] { rig.frontEnd->drawPlainRects(400); }, 50);
    const double frame = secondsPerCall([&] { rig.frontEnd->frame(1.0f / 60.0f); }, 100);
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["x_empty_frame"] = frame / empty;
    state.counters["x_400_rects"] = frame / rects;
}

// Level 9 (8 x 8, no turning), first stage: every free cell is made a flashing corner.
void BM_PlayFrameCornersFlashing(benchmark::State& state) {
    PlayRig rig(8, 0);
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    GameMgr& m = rig.mgr();
    int corners = 0;
    for (int i = 0; i < 64; ++i) {
        const int k = m.stageIndexArray[static_cast<size_t>(i)];
        if (k == Const::PANEL_KBN_NONE || k == Const::PANEL_KBN_CORNER) {
            m.stagePanelMgrList[static_cast<size_t>(i)]->setCorner(true);
            ++corners;
        }
    }
    rig.run(0.2f);
    for (auto _ : state) rig.frontEnd->frame(1.0f / 60.0f);
    report(state, rig);
    state.counters["markers"] = corners;
}
BENCHMARK(BM_PlayFrameCornersFlashing)->Unit(benchmark::kMillisecond);

// The result screen of an 8 x 8 stage, background turning.
void BM_PlayFrameResult(benchmark::State& state) {
    PlayRig rig(8, 0);
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    rig.clearStage();
    if (!rig.mgr().resultObj->active) {
        state.SkipWithError("the stage did not reach its result screen");
        return;
    }
    for (auto _ : state) rig.frontEnd->frame(1.0f / 60.0f);
    report(state, rig);
    // The same frame with the background standing still: what the turning itself costs.
    rig.mgr().rAnimeStatus = 0;
    rig.mgr().rRotaBgImg->rotation = 0;
    state.counters["still_bg_ms"] = secondsPerCall([&] { rig.frontEnd->frame(1.0f / 60.0f); }, 50) * 1000.0;
}
BENCHMARK(BM_PlayFrameResult)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangrelle
