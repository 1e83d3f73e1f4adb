#pragma once

#include "platform/Types.h"

namespace tangrelle {

class GameMgr;

// Where the stage's solution puts a piece, seen from the tray: the script player, the page
// probe and the test drivers place pieces with it the way a finger would, by dragging `from`
// the slot and releasing at `to`.
struct SolutionDrop {
    int slot = -1;        // the tray slot that holds the piece; -1 when none does
    int originCell = -1;  // the cell the dragged panel's origin goes on with the orientation
                          // the slot shows; -1 when that orientation cannot cover the piece's
                          // solution cells (tap the slot to turn it)
    Vec2 from;            // the slot, in layout units of the screen
    Vec2 to;              // the release point that puts the panel's origin on `originCell`

    bool inTray() const { return slot >= 0; }
    bool fits() const { return originCell >= 0; }
};

SolutionDrop solutionDrop(const GameMgr& game, int piece);

}  // namespace tangrelle
