#pragma once

#include "platform/Services.h"
#include "storage/TransferCode.h"

namespace tangrelle {

// The stored progress as it would travel in a transfer code (nothing is written; a store
// never opened reads as a fresh one).
ProgressSnapshot readSnapshot(SettingsStore& store);

// The union of two progresses, so that taking a code in never loses anything: a stage
// cleared in either is cleared, a level's latest stage is the further one (-1, the level
// complete, furthest), a bonus stage taken in either is taken, the hints are the larger
// count (not the sum: the same code taken in twice gives nothing more) and the tutorial is
// done when it is done in either. The sound switches are the code's: the player who brings
// a code brings their settings with it.
ProgressSnapshot mergeProgress(const ProgressSnapshot& stored, const ProgressSnapshot& code);

// What taking a code in changed.
struct ImportOutcome {
    int newClears = 0;        // stages cleared now that were not before
    int newBonusStages = 0;
    int hintsBefore = 0, hintsAfter = 0;
    bool saved = false;       // committed now (else kept by the store to write later)
};

// Writes the union of the stored progress and `code` in one transaction (read inside it, so
// a clear made meanwhile is kept): the clear lists, latest stages, bonus list (new stage
// numbers appended), hints, the tutorial mark (DATA_INIT 2, else at least 1 so that the title
// does not start over), both sound switches and the cleared count.
ImportOutcome importProgress(SettingsStore& store, const ProgressSnapshot& code);

// A code as the player gives it: decoded, then taken in as above. A refused code writes
// nothing; its reason is returned (TransferError::None when taken in).
TransferError importTransferCode(SettingsStore& store, const std::string& text, ImportOutcome& outcome);

}  // namespace tangrelle
