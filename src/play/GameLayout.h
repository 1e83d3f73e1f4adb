#pragma once

#include "platform/Types.h"
#include "ui/Anchors.h"

namespace tangrelle {

class GameMgr;

// The play screen's layout: builds every node of the screen, wires the views and buttons
// and hands GameMgr its references. Positions are layout units as drawn for the 640 x 1136
// box (origin at the centre, y up); GameMgr::relayout places the groups for other shapes.
namespace layout {

constexpr float HEADER_Y = 505.0f;
constexpr Vec2 HEADER_BAR_SIZE{620.0f, 88.0f};
constexpr float BOARD_Y = 160.0f;
constexpr float BUTTON_Y = -165.0f;
constexpr float BUTTON_SIZE = 100.0f;
constexpr float BUTTON_SPACING = 120.0f;
constexpr int TRAY_SLOTS = 12;
constexpr int TRAY_COLUMNS = 6;
constexpr float TRAY_ROW_Y[2] = {-290.0f, -400.0f};
constexpr float TRAY_SPACING = 104.0f;
constexpr float SLOT_SIZE = 100.0f;
constexpr float SLOT_CELL = 30.0f;
constexpr float PICK_ABOVE = 100.0f;        // the dragged panel shows this far above the slot
// Both boxes are scaled with the cells (PANEL_SIZE / BASE_PANEL_SIZE), where neighbouring
// cells are BASE_PANEL_SIZE (50) apart. Half the trigger plus half a collider is exactly half
// that spacing, so the cells' reaches meet without a gap or an overlap: wherever the dragged
// panel's origin is over the board it is over exactly one cell.
constexpr Vec2 PICK_TRIGGER_BOX{14.0f, 14.0f};
constexpr Vec2 CELL_COLLIDER_BOX{36.0f, 36.0f};
constexpr Vec2 COVER_SIZE{1600.0f, 2600.0f}; // until fitted to the window

constexpr float TUTO_PLATE_Y = 370.0f;
constexpr Vec2 TUTO_PLATE_SIZE{560.0f, 170.0f};
constexpr Vec2 TUTO_BTN_POS{0.0f, -35.0f};
constexpr Vec2 TUTO_BTN_SIZE{240.0f, 90.0f};
constexpr Vec2 TUTO_BTN_LABEL{-25.0f, 3.0f};  // on the pill's left part, clear of its arrow

constexpr Vec2 SETTING_WINDOW_POS{0.0f, 40.0f};
constexpr Vec2 SETTING_WINDOW_SIZE{520.0f, 440.0f};
constexpr float SETTING_BGM_Y = 80.0f;     // rows, relative to the window
constexpr float SETTING_SE_Y = -25.0f;
constexpr float SETTING_SWITCH_X = 90.0f;
constexpr Vec2 SETTING_SWITCH_HIT{170.0f, 96.0f};
constexpr float SETTING_CLOSE_Y = -145.0f;
constexpr float KNOB_ON_X = -19.0f;
constexpr float KNOB_OFF_X = 19.0f;
constexpr float SETTING_SWITCH_SCALE = 1.25f;   // the switch drawn larger than its picture

constexpr Vec2 MOVIE_WINDOW_SIZE{540.0f, 380.0f};
constexpr float MOVIE_WINDOW_Y = 60.0f;
constexpr float MOVIE_HIDDEN_X = -640.0f;
constexpr Vec2 MOVIE_BTN_SIZE{220.0f, 92.0f};

constexpr float RESULT_SUN_Y = 285.0f;
constexpr float RESULT_LOGO_Y = 450.0f;
constexpr Vec2 RESULT_NEXT_POS{0.0f, -110.0f};
constexpr Vec2 RESULT_NEXT_SIZE{330.0f, 110.0f};
constexpr float RESULT_ROW_Y = -245.0f;
constexpr Vec2 RESULT_SHARE_POS{0.0f, -385.0f};
constexpr Vec2 RESULT_SHARE_SIZE{460.0f, 110.0f};
constexpr Vec2 TWEET_NUM_JP{-80.0f, 18.7f};
constexpr Vec2 TWEET_NUM_EN{-155.0f, 23.9f};

constexpr float OFFSCREEN_X = -640.0f;

// Groups placed for the window's shape (see GameMgr::relayout). The header keeps its place
// under the top edge; board, buttons and tray fill the room between the header strip and
// the banner strip at the bottom edge; the result's content the room above the banner.
constexpr float HEADER_STRIP = 107.0f;   // top edge to the header bar's lower edge
constexpr float BANNER_STRIP = 100.0f;   // the banner's height
constexpr ui::Band MIDDLE_DRAWN{-568.0f + BANNER_STRIP, 568.0f - HEADER_STRIP};
constexpr ui::Band RESULT_DRAWN{-568.0f + BANNER_STRIP, 568.0f};

// Position of tray slot j in the tray's space.
Vec2 slotPosition(int j);

}  // namespace layout

void buildGameLayout(GameMgr& mgr);

}  // namespace tangrelle
