#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/Types.h"

namespace tangrelle {

// The fixed vocabulary of the puzzle: panels, families, shape classes, cell kinds, stage
// counts and numbering, stored key names, colours. Static lookups only.
class Const {
public:
    // Cell kinds of a board array.
    static constexpr int PANEL_KBN_NONE = 0;
    static constexpr int PANEL_KBN_PANEL = 1;
    static constexpr int PANEL_KBN_BLOCK = 2;
    static constexpr int PANEL_KBN_CORNER = 3;
    static constexpr int PANEL_KBN_BLANK = 4;
    static constexpr int PANEL_KBN_HINT = 5;   // display kind only, never stored

    static constexpr int PANEL_COUNT = 27;
    static constexpr int SHAPE_CLASS_COUNT = 11;
    static constexpr int CATEGORY_COUNT = 12;
    static constexpr int TOTAL_STAGE_COUNT = 750;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr const char* CL_FADE = "#737373";
    static constexpr const char* CL_PANEL_OJAMA = "#737373";

    // Stored keys.
    static constexpr const char* DATA_INIT = "DATA_INIT";
    static constexpr const char* DATA_SCORE_CAT = "DATA_SCORE_CAT_";
    static constexpr const char* DATA_LATEST_STAGE_CAT = "DATA_LATEST_STAGE_CAT_";
    static constexpr const char* DATA_CLEAR_COUNT = "DATA_CLEAR_COUNT";
    static constexpr const char* DATA_SEL_CATEGORY = "DATA_SEL_CATEGORY";
    static constexpr const char* DATA_SEL_STAGE = "DATA_SEL_STAGE";
    static constexpr const char* DATA_HOME = "DATA_HOME";
    static constexpr const char* DATA_BONUS_HINT = "DATA_BONUS_HINT";
    static constexpr const char* DATA_HINT_COUNT = "DATA_HINT_COUNT";
    static constexpr const char* DATA_HINT_USE = "DATA_HINT_USE";
    static constexpr const char* DATA_DEF_PANEL_INFO = "DATA_DEF_PANEL_INFO";
    static constexpr const char* DATA_SOUND_BGM = "DATA_SOUND_BGM";
    static constexpr const char* DATA_SOUND_SE = "DATA_SOUND_SE";
    static constexpr const char* DATA_GETAD = "DATA_GETAD";
    static constexpr const char* DATA_MOVE_PNG = "DATA_MOVE_PNG";

    // Offsets of the panel's cells other than the origin, in table order (a new list each
    // call); empty for panel 0 and any number outside 1..26.
    static std::vector<Vec2> retPanelInfo(int index);
    // A uniformly random orientation of the piece whose family representative is panelNo;
    // any other number comes back unchanged.
    static int retRotatePanel(int panelNo, Random& random);
    static int henkanPanelB(int panelNo);   // family representative, 99 outside 0..26
    static int henkanPanelC(int panelNo);   // shape class, 99 outside 0..26
    static int tapSuccessor(int panelNo);   // next orientation on a tap; itself for 0, 5, 26
    static Color ColorConverter(const std::string& ColorCode, float alpha);

    static int retMondaiCount(int catNo);                 // stages of a level, 0 outside 0..11
    static int retCurrentMondai(int catNo, int mondaiNo); // 1-based stage number
    static bool isClearTweet(int clearCount);             // share milestones
    static bool isRotateLevel(int catNo);                 // tray panels turn in this level
    static int boardWidth(int catNo);                     // 4..8, 0 outside 0..11
};

}  // namespace tangrelle
