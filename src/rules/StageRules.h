#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/StageInfo.h"

namespace tangrelle {

// What a level asks of its stages: board width, whether tray panels turn, and the range of
// piece and hole counts over its stages.
struct LevelRule {
    int width;
    bool turning;
    int minPieces, maxPieces;
    int minHoles, maxHoles;
};

class StageRules {
public:
    static constexpr int LEVEL_COUNT = 12;

    static std::optional<LevelRule> levelRule(int catNo);
    // Levels whose stages open with piece 0 already placed as a free hint.
    static bool opensWithHint(int catNo) { return catNo >= 6 && catNo <= 9; }

    // Cells of a panel as (row, column) offsets from its origin, origin included (rows
    // count downward as on the board). Empty for numbers outside 0..26.
    static std::vector<std::pair<int, int>> panelCells(int panelNo);
    // The same cells shifted so that the smallest row and column are 0, sorted.
    static std::vector<std::pair<int, int>> normalizedShape(int panelNo);
    // The panels of panelNo's rotation family (itself first), for turning tray panels.
    static std::vector<int> familyMembers(int panelNo);

    // The solution invariants of a decoded stage: every piece covers exactly its panel's
    // shape moved somewhere, no two pieces share an edge, the pieces form one group through
    // diagonal contacts, every EMPTY cell shares an edge with a piece. `turnedPiece` names a
    // piece allowed to lie in another orientation of its family (the tutorial stage), -1
    // for none. Returns the first fault, empty when the stage is sound.
    static std::string checkInvariants(const StageInfo& info, int turnedPiece = -1);
    // The level's width, piece range and hole range.
    static std::string checkLevel(const StageInfo& info, int catNo);
    // The one stage with a piece lying turned: level 0, stage 0, piece 2.
    static int turnedPieceOf(int catNo, int stageNo) { return catNo == 0 && stageNo == 0 ? 2 : -1; }
};

}  // namespace tangrelle
