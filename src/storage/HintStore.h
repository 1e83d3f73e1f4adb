#pragma once

#include <vector>

#include "platform/Services.h"

namespace tangrelle {

// Adds `delta` hints to DATA_HINT_COUNT in one transaction (read there, so another
// writer's change is kept); `heldNow` is the screen's count, used when the key is absent.
// The count stays within 0..INT32_MAX. Returns the new count, which the screen goes on with
// even when the write has to wait (the store keeps it).
int addHints(SettingsStore& store, int heldNow, int delta);

// A hint taken at the tap, in one transaction: DATA_HINT_COUNT changed by `countDelta`
// (-1 for a paid hint, 0 for a free one), DATA_HINT_USE = `hintsUsed` and
// DATA_DEF_PANEL_INFO = `board`, the cell kinds the placement will leave. So a quit while
// the placement is still animating loses neither the hint nor its panel. Returns the new
// hint count.
int recordHintPlacement(SettingsStore& store, int heldNow, int countDelta, int hintsUsed,
                        const std::vector<int>& board);

}  // namespace tangrelle
