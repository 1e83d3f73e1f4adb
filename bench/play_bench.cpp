// One frame (update and draw with the SDL software renderer, dummy video driver, 640 x 1136
// pixels) of the play screen in its busiest state, reached by playing: on the 8 x 8 stage of
// the level where some set of pieces leaves the most corner cells, pieces are dropped through the
// pointer until that many corner markers flash. And the result screen with its turning
// background, its frames told apart by whether the background turned in them. Baselines from the same run: clearing and presenting an empty frame, and
// drawing 400 plain rectangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameTiming.h"

#include "platform/Director.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "rules/BoardRules.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageInfo.h"
#include "storage/Progress.h"
#include "support/FrontEndRig.h"
#include "support/SolutionDrag.h"

namespace tangrelle {
namespace {

constexpr int BUSY_LEVEL = 8;   // level 9: 8 x 8 boards, no turning

// Places `piece` (panel `panelNo`) where the solution has it; false when the rules refuse.
bool placeBySolution(std::vector<int>& kinds, const std::vector<int>& solution, int w, int piece,
                     int panelNo, bool first) {
    const int origin = board::solutionOrigin(solution, w, w, piece, panelNo);
    if (origin < 0 || board::checkPlacement(kinds, w, w, panelNo, origin, first) != 0) return false;
    std::vector<int> list = board::coveredCells(w, w, panelNo, origin);
    for (int c : list) kinds[static_cast<size_t>(c)] = Const::PANEL_KBN_PANEL;
    board::blockAround(kinds, w, w, list);
    return true;
}

int cornerCount(const std::vector<int>& kinds) {
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), Const::PANEL_KBN_CORNER));
}

// Pieces to drop, in a playable order, and the corner cells they leave.
struct BusyPlan {
    int stage = -1;
    std::vector<int> pieces;   // after the ones already on the board
    int corners = 0;
};

// Every set of pieces that can be played in some order (each one touching a corner) from the
// board as it stands, searched breadth first; the one leaving the most corner cells wins.
BusyPlan bestPlan(const std::vector<int>& start, const std::vector<int>& solution, const std::vector<int>& panels,
                  uint32_t startSet) {
    const int w = static_cast<int>(std::lround(std::sqrt(static_cast<double>(start.size()))));
    const int k = static_cast<int>(panels.size());
    std::unordered_map<uint32_t, std::pair<uint32_t, int>> cameFrom{{startSet, {0u, -1}}};
    std::vector<std::pair<uint32_t, std::vector<int>>> frontier{{startSet, start}};
    uint32_t bestSet = startSet;
    int bestCorners = cornerCount(start);
    while (!frontier.empty()) {
        std::vector<std::pair<uint32_t, std::vector<int>>> next;
        for (const auto& [set, kinds] : frontier) {
            for (int p = 0; p < k; ++p) {
                const uint32_t grown = set | (1u << p);
                if (grown == set || cameFrom.count(grown)) continue;
                std::vector<int> after = kinds;
                if (!placeBySolution(after, solution, w, p, panels[static_cast<size_t>(p)], false)) continue;
                board::refreshCorners(after, w, w);
                if (board::isSettled(after)) continue;   // that would be the clear
                cameFrom[grown] = {set, p};
                if (cornerCount(after) > bestCorners) {
                    bestCorners = cornerCount(after);
                    bestSet = grown;
                }
                next.emplace_back(grown, std::move(after));
            }
        }
        frontier = std::move(next);
    }
    BusyPlan plan;
    plan.corners = bestCorners;
    for (uint32_t set = bestSet; set != startSet; set = cameFrom[set].first)
        plan.pieces.insert(plan.pieces.begin(), cameFrom[set].second);
    return plan;
}

// Searches the level's stages for the one where some playable set of pieces leaves the most
// corner cells. The level's opening places the first piece as a free hint, so the plans start
// after it. (Searched over every stage of the table and every first piece, no state has more
// than 11 corner cells; this level reaches 11.)
BusyPlan busiestStage() {
    BusyPlan best;
    for (int s = 0; s < Const::retMondaiCount(BUSY_LEVEL); ++s) {
        std::string error;
        const std::optional<StageInfo> stage = parseStageInfo(MondaiConst::retStageInfo(BUSY_LEVEL, s), error);
        if (!stage) continue;
        const int w = stage->width;
        const std::vector<int>& panels = stage->panels;
        const std::vector<int>& solution = stage->grid;
        std::vector<int> kinds(solution.size(), Const::PANEL_KBN_NONE);
        for (size_t i = 0; i < solution.size(); ++i)
            if (solution[i] == StageInfo::HOLE) kinds[i] = Const::PANEL_KBN_BLANK;
        if (!placeBySolution(kinds, solution, w, 0, panels[0], true)) continue;
        board::refreshCorners(kinds, w, w);
        BusyPlan plan = bestPlan(kinds, solution, panels, 1u);
        if (plan.corners > best.corners) {
            best = std::move(plan);
            best.stage = s;
        }
    }
    return best;
}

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
    // Drags piece `piece` from its tray slot onto its place in the solution, as the tray
    // shows it (the busy level does not turn pieces); true when the board took it.
    bool drop(int piece) {
        GameMgr& m = mgr();
        const size_t before = m.historyList.size();
        if (!support::dragToSolution(
                m, piece, [this](PointerPhase phase, Vec2 at) { pointer(phase, at); }, 2, 0))
            return false;
        run(0.5f);
        return m.historyList.size() > before;
    }
    // Plays the stage's solution from the tray.
    void clearStage() {
        GameMgr& m = mgr();
        std::vector<bool> placed(static_cast<size_t>(m.pieceCount()), false);
        for (int p = 0; p < m.useHintCount; ++p) placed[static_cast<size_t>(p)] = true;
        for (int round = 0; round < m.pieceCount() * m.pieceCount(); ++round)
            for (int p = 0; p < m.pieceCount(); ++p)
                if (!placed[static_cast<size_t>(p)] && drop(p)) placed[static_cast<size_t>(p)] = true;
        run(4.5f);
    }
    // Corner markers that the next frame draws: shown, under shown parents, not transparent.
    int markersDrawn() {
        GameMgr& m = mgr();
        int n = 0;
        for (int i = 0; i < m.width * m.height; ++i) {
            const StagePanelMgr& v = *m.stagePanelMgrList[static_cast<size_t>(i)];
            bool shown = v.cornerFlashImg->color.a > 0.0f;
            for (const Node* p = v.cornerFlashImg; p && shown; p = p->parent()) shown = p->active;
            if (shown) ++n;
        }
        return n;
    }
    void report(benchmark::State& state) {
        bench::reportFrame(
            state, [&] { frontEnd->frame(1.0f / 60.0f); }, [&] { frontEnd->presentEmpty(); },
            [&] { frontEnd->drawPlainRects(400); });
    }
};

void BM_PlayFrameBusiest(benchmark::State& state) {
    const BusyPlan plan = busiestStage();
    PlayRig rig(BUSY_LEVEL, plan.stage);
    if (!rig.ok) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    rig.run(2.0f);   // the opening's free hint has landed
    for (int piece : plan.pieces) {
        if (!rig.drop(piece)) {
            state.SkipWithError("a planned drop was refused");
            return;
        }
    }
    rig.run(0.5f);   // the last placement's animations have settled
    GameMgr& m = rig.mgr();
    const int corners = cornerCount(m.stageIndexArray);
    // Markers fade in and out; the frame they are all drawn in is in every flash cycle.
    int drawn = 0;
    for (int i = 0; i < 60 && drawn < corners; ++i) {
        rig.frontEnd->frame(1.0f / 60.0f);
        drawn = rig.markersDrawn();
    }
    if (corners != plan.corners || drawn != corners) {
        state.SkipWithError("the board did not reach its busy state");
        return;
    }
    for (auto _ : state) rig.frontEnd->frame(1.0f / 60.0f);
    rig.report(state);
    state.counters["stage"] = plan.stage + 1;
    state.counters["pieces_dropped"] = static_cast<double>(plan.pieces.size());
    state.counters["corner_cells"] = corners;
    state.counters["markers_drawn"] = drawn;
}
BENCHMARK(BM_PlayFrameBusiest)->Unit(benchmark::kMillisecond)->Iterations(100);

// The result screen of an 8 x 8 stage, background turning.
void BM_PlayFrameResult(benchmark::State& state) {
    PlayRig rig(BUSY_LEVEL, 0);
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
    rig.report(state);
    // Each frame apart by what it drew: the background turned in it (the picture drawn at a
    // new angle) or stood still.
    std::vector<double> turning, still;
    Node& bg = *rig.mgr().rRotaBgImg;
    for (int i = 0; i < 300; ++i) {
        const float before = bg.rotation;
        const auto start = std::chrono::steady_clock::now();
        rig.frontEnd->frame(1.0f / 60.0f);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        (bg.active && bg.rotation != before ? turning : still).push_back(ms);
    }
    // Then the same screen with the background stopped: every frame still.
    rig.mgr().rAnimeStatus = 0;
    bg.rotation = 0;
    for (int i = 0; i < 100; ++i) {
        const auto start = std::chrono::steady_clock::now();
        rig.frontEnd->frame(1.0f / 60.0f);
        still.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    bench::putSpread(state, "turning_ms", bench::spreadOf(turning));
    bench::putSpread(state, "still_ms", bench::spreadOf(still));
    state.counters["turning_frames"] = static_cast<double>(turning.size());
    state.counters["still_frames"] = static_cast<double>(still.size());
}
BENCHMARK(BM_PlayFrameResult)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace tangrelle
