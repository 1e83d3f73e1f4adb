#pragma once

#include <string>

#include "platform/Screen.h"

namespace tangrelle {

// The art review screen: all 27 panels as the tray draws them (3 x 3 cell images, shown by
// the panel's cells), numbered, and a row of board cells per shape class (body, mouth and
// two open eyes), the blocked cell with closed and open eyes and the corner marker.
class GalleryScreen : public Screen {
public:
    GalleryScreen(Services& services, const Viewport& viewport) : Screen(services, viewport) {}
    void open() override;

    static constexpr int COLUMNS = 5;
    static constexpr float SLOT_CELL = 32.0f;       // one cell image of a panel slot
    static constexpr float SLOT_SPACING_X = 124.0f;
    static constexpr float SLOT_SPACING_Y = 128.0f;
    static constexpr float FIRST_SLOT_Y = 420.0f;
    static constexpr float BOARD_CELL = 70.0f;      // one board cell of the class rows
    static constexpr float BOARD_SPACING = 86.0f;
    static constexpr float FIRST_BOARD_ROW_Y = -345.0f;
    static constexpr float BOARD_ROW_SPACING = 112.0f;
    static constexpr int BOARD_ITEMS = 14;          // 11 classes, blocked closed/open, corner

    // Centre of panel `panelNo`'s slot (its origin cell), in root layout space.
    static Vec2 slotCentre(int panelNo);
    // Centre of the image for cell (dx, dy) of a panel's slot.
    static Vec2 slotCellCentre(int panelNo, int dx, int dy);
    // Centre of board-cell item `item` (0..10 shape classes, 11 blocked with closed eyes,
    // 12 blocked with open eyes, 13 corner marker).
    static Vec2 boardItemCentre(int item);

private:
    void buildSlot(Node& parent, int panelNo);
    void buildBoardItem(Node& parent, int item);
    Node& addPicture(Node& parent, const std::string& name, const std::string& picture, Vec2 position,
                     Vec2 size);
    Node& addLabel(Node& parent, const std::string& value, Vec2 position, float size);
};

}  // namespace tangrelle
