// One frame of the title screen's stage grid while it scrolls, opened the way a player opens
// it: START on the main page, then a level of the level list. Shown beside the frame
// baselines measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>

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
void BM_StageGridScrollFrame(benchmark::State& state) {
    TitleRig rig;
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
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
    if (t.mode() != TitleMgr::Mode::Category) {
        state.SkipWithError("START did not open the level list");
        return;
    }
    rig.tap(*t.catLevelParentObj->find("level" + std::to_string(LEVEL)));
    rig.run(60);
    if (t.mode() != TitleMgr::Mode::Stage || t.mainLayer->active || t.categoryLayer->active ||
        t.fadeImg->active) {
        state.SkipWithError("the level list did not open the stage grid alone");
        return;
    }
    RecyclingList& list = *t.stageScrollView;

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

}  // namespace
}  // namespace tangrelle
