#pragma once

#include "platform/Node.h"

namespace tangrelle {

class TitleMgr;

// Builds the title screen's nodes under its root and hands TitleMgr its references. Each
// named button's node carries the button's name.
void buildTitleLayout(TitleMgr& mgr);

// Positions and sizes of the title screen, in layout units (origin at the centre, y up).
namespace title_layout {
inline constexpr Vec2 SCREEN_SIZE{640, 1136};
inline constexpr Vec2 COVER_SIZE{2400, 3200};   // fade cover: beyond any window shape
inline constexpr float LOGO_Y = 330;
inline constexpr float LOGO_PIECE = 112;
inline constexpr float LOGO_GAP = 116;
inline constexpr float TITLE_TEXT_Y = 196;
inline constexpr float TAGLINE_Y = 128;
inline constexpr Vec2 START_POSI{0, -40};
inline constexpr Vec2 START_SIZE{340, 124};
inline constexpr float START_LABEL_X = 44;   // between the play mark and the round end, clear of both
inline constexpr float LINK_Y = -240;
inline constexpr float LINK_X = 180;
inline constexpr Vec2 LINK_SIZE{112, 112};
inline constexpr float LINK_LABEL_Y = -72;
inline constexpr Vec2 TRANSFER_POSI{0, -368};
inline constexpr Vec2 TRANSFER_SIZE{260, 62};
inline constexpr Vec2 DEBUG_POSI{0, -436};
inline constexpr Vec2 DEBUG_SIZE{200, 62};

inline constexpr float HEADER_Y = 488;
inline constexpr Vec2 HEADER_SIZE{640, 160};
inline constexpr Vec2 BACK_POSI{-248, 488};
inline constexpr Vec2 BACK_SIZE{100, 100};

// The two scrolling areas sit between the header and the banner strip; on a window of
// another shape they take all the height between the two.
inline constexpr Vec2 SCROLL_POSI{0, -38};
inline constexpr Vec2 SCROLL_SIZE{640, 860};
inline constexpr float HEADER_STRIP = 176;   // top edge to the scroll area's top
inline constexpr float BANNER_STRIP = 100;
// The main layer's groups: the logo block keeps its place under the top edge (drawn down
// to LOGO_BLOCK_BOTTOM); the buttons fill the room between it and the banner strip.
inline constexpr float LOGO_BLOCK_BOTTOM = 100;

inline constexpr float LEVEL_ENTRY_X = 320;
inline constexpr float LEVEL_ENTRY_TOP_Y = 1000;
inline constexpr float LEVEL_ENTRY_STEP = 170;
inline constexpr Vec2 LEVEL_ENTRY_SIZE{584, 150};
inline constexpr Vec2 UPDATE_OBJ_POSI{320, -1010};
inline constexpr float LEVEL_CONTENT_TOP = 1090;      // entry 0's top edge plus a margin
inline constexpr float LEVEL_CONTENT_BOTTOM = -1060;  // below catUpdateObj

inline constexpr float STAGE_ROW_WIDTH = 640;
inline constexpr float STAGE_PITCH = 116;
inline constexpr Vec2 STAGE_BTN_SIZE{104, 104};
inline constexpr float STAGE_NUMBER_SIZE = 22;
inline constexpr float STAGE_NUMBER_RAISE = 1;     // the plate's shadow is at its bottom
inline constexpr Vec2 LABEL_PLATE_SIZE{58, 28};   // room for three digits
inline constexpr Vec2 HINT_BADGE_POSI{38, 36};
inline constexpr Vec2 TUTO_MARK_POSI{-36, 36};
inline constexpr Vec2 BADGE_SIZE{46, 46};
}  // namespace title_layout

}  // namespace tangrelle
