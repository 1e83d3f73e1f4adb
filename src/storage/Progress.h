#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"

namespace tangrelle {

// Comma lists of decimal integers: "" is the empty list; join writes no spaces.
// A damaged entry (not a decimal integer) parses as `badValue`.
std::vector<int> parseIntList(const std::string& text, int badValue = 0);
std::string joinIntList(const std::vector<int>& values);

std::string scoreKey(int catNo);         // "DATA_SCORE_CAT_" + catNo
std::string latestKey(int catNo);        // "DATA_LATEST_STAGE_CAT_" + catNo

struct LevelProgress {
    std::vector<int> clearCodes;  // one per stage: 1 cleared, 0 not
    int latest = 0;               // open stage index, -1 once the last stage is cleared
    int clearedCount() const;
};

// Sum of cleared stages over the given levels (the title's total).
int totalCleared(const std::vector<LevelProgress>& levels);

// First-run initialisation: 12 clear lists of zeros, latest stages 0, then DATA_INIT 1.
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

struct ClearOutcome {
    bool firstClear = false;    // the clear list changed (the running count grows)
    bool bonusGranted = false;  // a 5th/10th/... stage giving its 3 hints for the first time
    bool levelComplete = false; // the last stage of the level
    int nextStage = -1;         // stage index to offer next, -1 on the last stage
};

// Records a clear of stage `stage` of level `catNo` in the store, updating the play
// screen's in-memory clear list and bonus list in step. A clear list shorter than the
// level (damaged store) is first padded with zeros; a stage outside the level records
// nothing beyond deleting the hint snapshot.
ClearOutcome recordClear(SettingsStore& store, int catNo, int stage,
                         std::vector<int>& categoryClearArray, std::vector<int>& bonusList);

// Deletes every key (the title screen's reset).
void resetProgress(SettingsStore& store);

}  // namespace tangrelle
