#pragma once

#include <string>

#include "generator/StageSolver.h"
#include "rules/StageInfo.h"

namespace tangrelle {

// Checks against the play screen's own rule functions (rules/BoardRules.h), one placement
// at a time.
class PlayReplay {
public:
    // Plays the stage's listed solution: piece 0 first (anywhere), then repeatedly a piece
    // that covers a corner cell, each through the placement test, and finally the
    // finished-board test. `turnedPiece` may lie in another orientation of its family.
    // Empty on success, else what went wrong.
    static std::string replayListedSolution(const StageInfo& info, int turnedPiece = -1);

    // Counts finished boards by trying every placement order the game allows (exponential:
    // for small stages and for checking the fast solver).
    static SolveResult countByPlay(const StageInfo& info, const SolveOptions& options);
};

}  // namespace tangrelle
