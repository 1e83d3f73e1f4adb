#pragma once

#include <string>
#include <vector>

#include "storage/Progress.h"
#include "title/TitleStageData.h"

namespace tangrelle {

// Badge of a stage: the tutorial mark on the very first stage of the game, the hint badge
// on every fifth stage of a level.
int stageBadgeKbn(int catNo, int stageIndex);

// The records of one level after a normal reading of the store; `firstStageNo` is the
// 0-based number of the level's first stage. One record per entry of the clear list.
std::vector<TitleStageData> buildStageRecords(int catNo, int firstStageNo,
                                              const LevelProgress& progress);
// The records of one level on a first run: only the first stage is open.
std::vector<TitleStageData> buildFirstRunRecords(int catNo, int firstStageNo);
int countCleared(const std::vector<TitleStageData>& records);

// Per-level picture indices shared by the level entries and the stage grid header.
int levelSizePicture(int catNo);     // into panelCountSps: 0 for 4x4 .. 4 for 8x8
int levelRotatePicture(int catNo);   // into panelRotateSps: 1 when panels can be turned

// "0.#": at most one digit after the point, no trailing zero (8, 1.7, 98.3).
std::string formatPercent(float percent);
// Texts of a level entry.
std::string levelRangeText(int catNo);                        // "No.1 - No.10"
std::string levelClearText(int clearCount, int stageCount);   // "1 / 60  (1.7%)"

}  // namespace tangrelle
