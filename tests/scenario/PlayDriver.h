#pragma once

// Drives the play screen headless through the finger's path: presses, drags and releases
// on the real nodes, ticked at 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "storage/Progress.h"
#include "support/SolutionDrag.h"
#include "support/SolutionKeys.h"
#include "support/TestGame.h"

namespace tangrelle::scenario {

using doubles::TestGame;

// Stands in for the title screen so that HOME has somewhere to go.
class StubTitle : public Screen {
public:
    using Screen::Screen;
};

class PlayDriver {
public:
    explicit PlayDriver(uint64_t seed = 7) : game(std::make_unique<TestGame>(seed)) {
        game->director.registerScene("GameScene", [](Services& s, const Viewport& v) {
            return std::make_unique<GameMgr>(s, v);
        });
        game->director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<StubTitle>(s, v);
        });
    }

    // Seconds of the intro: one frame, the board's 1 s pop, the tray's 1 s slide.
    static constexpr float INTRO = 2.1f;
    // One frame to the cover, 0.2 s before and after the blocking step.
    static constexpr float PLACEMENT = 0.5f;
    // From the clear to the usable result screen (with the bonus badge).
    static constexpr float RESULT = 4.2f;

    // Opens stage (catNo, stageNo) as the title would and runs the intro.
    GameMgr& open(int catNo, int stageNo, bool runIntro = true) {
        if (game->store.getInt(Const::DATA_INIT, 0) == 0) initialiseProgress(game->store);
        chooseStage(game->store, catNo, stageNo);
        game->start("GameScene");
        if (runIntro) game->runFor(INTRO);
        return mgr();
    }

    GameMgr& mgr() { return game->screenAs<GameMgr>(); }

    Vec2 slotWorld(int slot) { return mgr().selPanelMgrs[static_cast<size_t>(slot)]->btnImg->worldPosition(); }
    Vec2 cellWorld(int cell) { return mgr().stagePanelMgrList[static_cast<size_t>(cell)]->root->worldPosition(); }

    // Drags tray slot `slot` so that the dragged panel's origin lands on `cell`, releases,
    // and waits for the placement sequence when `settle`.
    void dropSlotOn(int slot, int cell, bool settle = true) {
        const Vec2 from = slotWorld(slot);
        // The panel shows PICK_ABOVE tray units above the finger; the tray may be scaled.
        const float trayScale = mgr().selParentObj->worldTransform().d;
        const Vec2 to = cellWorld(cell) - Vec2{0, layout::PICK_ABOVE * trayScale};
        game->dragTo(from, to, 4);
        if (settle) game->runFor(PLACEMENT);
    }

    void tapSlot(int slot) { game->tap(slotWorld(slot)); }

    void pressButton(const BtnMgr& btn) { game->tapNode(*btn.btnImg); }

    int slotOfPiece(int piece) {
        const auto& h = mgr().hintIndexArray;
        return static_cast<int>(std::find(h.begin(), h.end(), piece) - h.begin());
    }

    // Places piece p from its tray slot onto its solution cells, tapping to turn it first
    // when the tray shows an orientation that does not cover them.
    void placePiece(int piece) {
        ASSERT_TRUE(support::dragToSolution(
            mgr(), piece, [this](PointerPhase phase, Vec2 at) { game->pointer(phase, at); }, 4))
            << "piece " << piece;
        game->runFor(PLACEMENT);
    }

    // An order of the pieces not yet on the board in which each one touches an earlier one
    // at a corner, as the rule asks (the listed order need not).
    std::vector<int> placementOrder() { return support::cornerOrder(mgr()); }

    // Plays every piece left, in a corner-connected order.
    void placeRemaining() {
        for (int p : placementOrder()) {
            placePiece(p);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    std::unique_ptr<TestGame> game;
};

}  // namespace tangrelle::scenario
