// One frame of the title screen's stage grid while it scrolls, opened the way a player opens
// it: START on the main page, then a level of the level list. Shown beside the frame
// baselines measured in the same run. The steady frames come once every row has been drawn;
// the fresh ones are those of the first pass down the grid in which rows come into view and
// are filled for the first time (their numbers and marks drawn for the first time too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "platform/Director.h"
#include "rules/Const.h"
#include "storage/Progress.h"
#include "title/TitleMgr.h"

#include "support/FrontEndRig.h"

namespace tangrelle {
namespace {

struct TitleRig : support::FrontEndRig {
    TitleRig() {
        if (!ok) return;
        director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<TitleMgr>(s, v);
        });
    }
    TitleMgr& title() { return dynamic_cast<TitleMgr&>(*director.screen()); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) frontEnd->frame(1.0f / 60.0f);
    }
    // A tap (press and release on the same spot) on a node, through the pointer path.
    void tap(const Node& node) {
        const Vec2 at = director.viewport().toPixel(node.worldPosition());
        director.queuePointer(PointerPhase::Press, at);
        frontEnd->frame(1.0f / 60.0f);
        director.queuePointer(PointerPhase::Release, at);
        frontEnd->frame(1.0f / 60.0f);
    }
};

// Level five (100 stages) with some progress, scrolled by a steady drag-like step each
// frame, back and forth; rows come into view and are refilled as they would under a finger.
// Opens level five's grid (100 stages) with some progress; empty when it did.
std::string openGrid(TitleRig& rig) {
    if (!rig.ok) return rig.error;
    constexpr int LEVEL = 4;
    initialiseProgress(rig.store);
    rig.store.setInt(Const::DATA_INIT, 2);
    rig.store.setString(scoreKey(LEVEL), "1,1,1,1,1,1,1,1,1,1,1,1,1");
    rig.store.setInt(latestKey(LEVEL), 13);
    rig.director.start("TitleScene");
    rig.run(60);
    TitleMgr& t = rig.title();
    rig.tap(*t.findButton("CATEGORY")->btnImg);
    rig.run(60);
    if (t.mode() != TitleMgr::Mode::Category) return "START did not open the level list";
    rig.tap(*t.catLevelParentObj->find("level" + std::to_string(LEVEL)));
    rig.run(60);
    if (t.mode() != TitleMgr::Mode::Stage || t.mainLayer->active || t.categoryLayer->active || t.fadeImg->active)
        return "the level list did not open the stage grid alone";
    return {};
}

void BM_StageGridScrollFrame(benchmark::State& state) {
    TitleRig rig;
    const std::string error = openGrid(rig);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    RecyclingList& list = *rig.title().stageScrollView;

    float step = 12.0f;   // 720 units a second
    auto frame = [&] {
        if (list.offset() + step > list.maxOffset() || list.offset() + step < 0) step = -step;
        list.scrollBy(step);
        rig.frontEnd->frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 300; ++i) frame();   // every row has been drawn once
    for (auto _ : state) frame();
    bench::reportFrame(state, frame, [&] { rig.frontEnd->presentEmpty(); },
                       [&] { rig.frontEnd->drawPlainRects(400); });
    state.counters["rows_made"] = list.createdRowCount();
}
BENCHMARK(BM_StageGridScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

// The first pass down the grid of a freshly opened title, at the same speed: the frames in
// which rows are filled, each timed, apart from the frames of that pass that fill none.
void BM_StageGridScrollFrameFresh(benchmark::State& state) {
    std::vector<double> fresh, others;
    long filled = 0, rasterized = 0, rendered = 0;
    for (auto _ : state) {
        TitleRig rig;
        const std::string error = openGrid(rig);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        RecyclingList& list = *rig.title().stageScrollView;
        while (list.offset() < list.maxOffset()) {
            // The scroll fills the rows it brings into view; it is part of the frame.
            const long rowsBefore = list.filledRowCount();
            const sdl::FrontEnd::DrawStats before = rig.frontEnd->drawStats();
            const auto start = std::chrono::steady_clock::now();
            list.scrollBy(12.0f);
            rig.frontEnd->frame(1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const sdl::FrontEnd::DrawStats after = rig.frontEnd->drawStats();
            if (list.filledRowCount() > rowsBefore) {
                fresh.push_back(ms);
                filled += list.filledRowCount() - rowsBefore;
                rasterized += after.picturesRasterized - before.picturesRasterized;
                rendered += after.textsRendered - before.textsRendered;
            } else {
                others.push_back(ms);
            }
        }
    }
    bench::putSpread(state, "fresh_ms", bench::spreadOf(fresh));
    bench::putSpread(state, "no_fill_ms", bench::spreadOf(others));
    const double frames = std::max<double>(1, static_cast<double>(fresh.size()));
    state.counters["fresh_frames"] = static_cast<double>(fresh.size());
    state.counters["rows_filled_per_fresh_frame"] = static_cast<double>(filled) / frames;
    state.counters["rasterized_per_fresh_frame"] = static_cast<double>(rasterized) / frames;
    state.counters["texts_per_fresh_frame"] = static_cast<double>(rendered) / frames;
    support::FrontEndRig base;
    if (base.ok) {
        state.counters["base_empty_ms"] = bench::timeEach([&] { base.frontEnd->presentEmpty(); }, 100).median;
        state.counters["base_rects400_ms"] = bench::timeEach([&] { base.frontEnd->drawPlainRects(400); }, 100).median;
    }
}
BENCHMARK(BM_StageGridScrollFrameFresh)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tangrelle
