// The title screen's two costs a player feels: the time from starting the program to its
// first presented frame, and one frame of the stage grid while it scrolls. Each is shown
// beside a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/Const.h"
#include "platform/Director.h"
#include "platform/SeededRandom.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/testing/TestServices.h"
#include "storage/Progress.h"
#include "title/TitleMgr.h"

namespace tangrelle {
namespace {

template <class F>
double secondsPerCall(F&& f, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole program on the dummy video driver: start, open the store, the window, the fonts,
// build the title screen, draw and present one frame, and exit. A fresh data folder each
// time, so every run is a first run. Baseline: starting a program that does nothing.
void BM_ProcessStartToFirstTitleFrame(benchmark::State& state) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / "tangrelle-bench-start").string();
    const std::string game = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TANGRELLE_BINARY_DIR
                             "/tangrelle --frames 1 --data-dir " + dir + " > /dev/null 2>&1";
    const std::string nothing = "true > /dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (shell(game) != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
    }
    const double empty = secondsPerCall([&] { shell(nothing); }, 10);
    state.counters["baseline_ms"] = empty * 1000.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

struct TitleRig {
    TitleRig() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sdl::FrontEndConfig config;
        config.dataDir = (std::filesystem::temp_directory_path() / "tangrelle-bench").string();
        config.japanese = false;
        config.windowWidth = 640;
        config.windowHeight = 1136;
        frontEnd = std::make_unique<sdl::FrontEnd>(config);
        ok = frontEnd->initFolders(error) && frontEnd->initVideo(error);
        if (!ok) return;
        services = std::make_unique<Services>(Services{store, random, log, frontEnd->audio(),
                                                       frontEnd->system(), ads, frontEnd->share(),
                                                       frontEnd->keyboard(), frontEnd->localTime(),
                                                       frontEnd->capture(), director});
        director.setServices(*services);
        frontEnd->attach(director);
        director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<TitleMgr>(s, v);
        });
    }
    ~TitleRig() { director.stop(); }

    TitleMgr& title() { return dynamic_cast<TitleMgr&>(*director.screen()); }

    std::string error;
    bool ok = false;
    std::unique_ptr<sdl::FrontEnd> frontEnd;
    testing::MemoryStore store;
    testing::CaptureLog log;   // keeps the per-button log lines off the console
    SeededRandom random{1};
    testing::FakeAds ads;
    Director director;
    std::unique_ptr<Services> services;
};

// Level five (100 stages) with some progress, scrolled by a steady drag-like step each
// frame, back and forth; rows come into view and are refilled as they would under a finger.
// Baselines: an empty frame, and 400 plain rectangles.
void BM_StageGridScrollFrame(benchmark::State& state) {
    TitleRig rig;
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    initialiseProgress(rig.store);
    rig.store.setInt(Const::DATA_INIT, 2);
    rig.store.setString(scoreKey(4), "1,1,1,1,1,1,1,1,1,1,1,1,1");
    rig.store.setInt(latestKey(4), 13);
    rig.director.start("TitleScene");
    for (int i = 0; i < 30; ++i) rig.frontEnd->frame(1.0f / 60.0f);
    rig.title().pushCategory(4);
    for (int i = 0; i < 60; ++i) rig.frontEnd->frame(1.0f / 60.0f);
    RecyclingList& list = *rig.title().stageScrollView;

    float step = 12.0f;   // 720 units a second
    auto frame = [&] {
        if (list.offset() + step > list.maxOffset() || list.offset() + step < 0) step = -step;
        list.scrollBy(step);
        rig.frontEnd->frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 300; ++i) frame();   // every row has been drawn once
    for (auto _ : state) frame();
    const double ms = secondsPerCall(frame, 200) * 1000.0;
    const double empty = secondsPerCall([&] { rig.frontEnd->presentEmpty(); }, 100) * 1000.0;
    const double rects = secondsPerCall([&] { rig.frontEnd->drawPlainRects(400); }, 100) * 1000.0;
    state.counters["frame_ms"] = ms;
    state.counters["empty_ms"] = empty;
    state.counters["rects400_ms"] = rects;
    state.counters["rows_made"] = list.createdRowCount();
}
BENCHMARK(BM_StageGridScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangrelle
