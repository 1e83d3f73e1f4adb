#pragma once

// Places a piece where the stage's solution puts it, through the pointer as a finger would:
// shared by the headless play driver, the play screenshots and the frame benchmark, each
// with its own way of sending a pointer event and running the frame that takes it.
#include <functional>

#include "platform/Node.h"
#include "play/GameMgr.h"
#include "play/SolutionDrop.h"

namespace tangrelle::support {

// Sends one pointer event at a layout point and runs one frame.
using PointerStep = std::function<void(PointerPhase, Vec2)>;

// Taps the piece's slot (at most `turns` times) until the orientation it shows covers the
// piece's solution cells, then presses on the slot, drags there in `steps` moves and
// releases. False, with nothing dragged, when the piece is in no slot or does not fit.
inline bool dragToSolution(const GameMgr& game, int piece, const PointerStep& pointer, int steps,
                           int turns = 3) {
    SolutionDrop drop = solutionDrop(game, piece);
    for (int t = 0; t < turns && drop.inTray() && !drop.fits(); ++t) {
        pointer(PointerPhase::Press, drop.from);
        pointer(PointerPhase::Release, drop.from);
        drop = solutionDrop(game, piece);
    }
    if (!drop.fits()) return false;
    pointer(PointerPhase::Press, drop.from);
    for (int i = 1; i <= steps; ++i)
        pointer(PointerPhase::Drag,
                drop.from + (drop.to - drop.from) * (static_cast<float>(i) / static_cast<float>(steps)));
    pointer(PointerPhase::Release, drop.to);
    return true;
}

}  // namespace tangrelle::support
