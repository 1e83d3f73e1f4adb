#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace tangrelle {

std::string scoreKey(int catNo);         // "DATA_SCORE_CAT_" + catNo
std::string latestKey(int catNo);        // "DATA_LATEST_STAGE_CAT_" + catNo

struct LevelProgress {
    std::vector<int> clearCodes;  // one per stage: 1 cleared, 0 not
    int latest = 0;               // open stage index, -1 once the last stage is cleared
    int clearedCount() const;
    bool operator==(const LevelProgress&) const = default;
};

// Sum of cleared stages over the given levels (the title's total).
int totalCleared(const std::vector<LevelProgress>& levels);

// First-run initialisation, in one transaction: a clear list of zeros and a latest stage 0
// for every level that has none, then DATA_INIT 1 unless it holds 1 or 2. Keys that exist
// are never overwritten. Returns the progress as stored afterwards.
std::vector<LevelProgress> initialiseProgress(SettingsStore& store);
// The normal reading at the title opening. Damaged values are read safely: a non-number
// counts as not cleared, a list of the wrong length is padded/cut to the level's count,
// a missing list while DATA_INIT is set reads as all not cleared. A latest stage outside
// -1..count-1 reads as the first stage not cleared (-1 when every stage is cleared).
std::vector<LevelProgress> readProgress(SettingsStore& store);
// The same reading for one level (the play screen's clear list).
LevelProgress readLevelProgress(SettingsStore& store, int catNo);
// DATA_BONUS_HINT as a list; "" is no entries, a damaged entry reads as 0 (no stage).
std::vector<int> readBonusList(SettingsStore& store);

// value + delta, held inside the 32-bit range.
int32_t addSaturated(int32_t value, int32_t delta);

inline constexpr int BONUS_HINTS = 3;   // hints a bonus stage gives, once

// What the play screen holds of the progress a clear changes.
struct ClearState {
    std::vector<int> categoryClearArray;  // clear codes of the level
    std::vector<int> bonusList;           // stage numbers whose bonus was given
    int hintCount = 0;                    // hints held
    int clearCount = 0;                   // the running count of cleared stages
};

struct ClearOutcome {
    bool firstClear = false;    // the clear list changed (the running count grows)
    bool bonusGranted = false;  // a 5th/10th/... stage giving its 3 hints for the first time
    bool levelComplete = false; // the last stage of the level
    int nextStage = -1;         // stage index to offer next, -1 on the last stage
    bool saved = false;         // committed now (else kept by the store to write later)
};

// Records the whole outcome of a clear of stage `stage` of level `catNo` in one
// transaction: the hint snapshot deleted, the clear code set, DATA_CLEAR_COUNT one up on a
// first clear, the bonus stage number appended with its 3 hints added to DATA_HINT_COUNT,
// and the latest stage. The stored lists are read inside the transaction and merged with
// `state`'s, so no clear is lost to another writer; `state` is then what was written. A
// short or damaged stored list reads as not cleared for its missing entries; a stage
// outside the level records nothing beyond deleting the hint snapshot. Counts saturate.
ClearOutcome recordClear(SettingsStore& store, int catNo, int stage, ClearState& state);

// Deletes every key (the title screen's reset).
void resetProgress(SettingsStore& store);

}  // namespace tangrelle
