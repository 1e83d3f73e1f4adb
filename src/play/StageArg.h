#pragma once

#include <string>

#include "platform/Services.h"

namespace tangrelle {

// "LEVEL-STAGE" as the player numbers them ("5-12": level 5, its 12th stage) to a level
// index and stage index. False with a message for the player when malformed or out of range.
bool parseStageArg(const std::string& text, int& catNo, int& stageNo, std::string& error);

// Stores the stage chosen for play the way the title screen does when a stage button is
// pressed; a store that was never set up gets its first-run progress first. The hint board
// of the stage chosen before is dropped, unless that is the same stage again. One
// transaction; false when it could not be written now (the store may keep it for later).
bool chooseStage(SettingsStore& store, int catNo, int stageNo);

}  // namespace tangrelle
