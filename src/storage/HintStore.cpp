/*
 * Keeps the stored hint count, and the board a hint leaves, in step with the play screen by
 * changing them inside store transactions.
 */
#include "storage/HintStore.h"

#include <algorithm>

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"

namespace tangrelle {

namespace {

// Clamped before and after adding: a stored -3 with delta 1 gives 1, and 0 with delta -1 stays 0.
// Must run inside a transaction.
int changeCount(SettingsStore& tx, int heldNow, int delta) {
    const int32_t held = std::max(0, tx.getInt(Const::DATA_HINT_COUNT, heldNow));
    const int32_t count = std::max(0, addSaturated(held, delta));
    tx.setInt(Const::DATA_HINT_COUNT, count);
    return count;
}

}  // namespace

int addHints(SettingsStore& store, int heldNow, int delta) {
    int count = heldNow;
    store.transaction([&](SettingsStore& tx) { count = changeCount(tx, heldNow, delta); });
    return count;
}

int recordHintPlacement(SettingsStore& store, int heldNow, int countDelta, int hintsUsed,
                        const std::vector<int>& board) {
    int count = heldNow;
    store.transaction([&](SettingsStore& tx) {
        // A free hint neither reads nor writes the stored count; the screen's own is returned.
        count = countDelta != 0 ? changeCount(tx, heldNow, countDelta) : heldNow;
        tx.setInt(Const::DATA_HINT_USE, hintsUsed);
        tx.setString(Const::DATA_DEF_PANEL_INFO, joinIntList(board));
    });
    return count;
}

}  // namespace tangrelle
