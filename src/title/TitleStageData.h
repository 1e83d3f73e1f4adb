#pragma once

namespace tangrelle {

// One stage of the stage grid, built from the stored progress when the title opens.
struct TitleStageData {
    int stageIndex = 0;  // 0-based inside its level
    int stageNo = 0;     // 0-based over all levels; the button shows stageNo + 1
    int clearKbn = 0;    // 0 locked, 1 cleared, 2 latest (playable, not cleared)
    int badgeKbn = 0;    // 0 none, 1 tutorial mark, 2 hint badge

    static constexpr int CLEAR_LOCKED = 0;
    static constexpr int CLEAR_CLEARED = 1;
    static constexpr int CLEAR_LATEST = 2;
    static constexpr int BADGE_NONE = 0;
    static constexpr int BADGE_TUTORIAL = 1;
    static constexpr int BADGE_HINT = 2;
};

}  // namespace tangrelle
