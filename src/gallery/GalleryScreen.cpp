/*
 * Builds a fixed tree of picture and label nodes in which the panel and cell artwork can be looked
 * over side by side. open() adds the background and title, then fills one group through buildSlot
 * and another through buildBoardItem. Both place their node with a static function of its index
 * and hang the pictures below it, so picture offsets are relative to that centre. The class has no
 * fields of its own: the tree under root() holds the whole result.
 */
#include "gallery/GalleryScreen.h"

#include "rules/Const.h"

namespace tangrelle {

namespace {

constexpr const char* INK = "#3B2F4A";

// Where a face sits on a cell of size s (y up): eyes 0.28 s at (-/+0.18 s, 0.05 s), mouth
// 0.40 s at (0, -0.20 s), as the tray's face pictures draw it.
constexpr float EYE_SIZE = 0.28f, EYE_X = 0.18f, EYE_Y = 0.05f;
constexpr float MOUTH_SIZE = 0.40f, MOUTH_Y = -0.20f;

}  // namespace

// Columns are centred on x = 0 and rows run downwards from FIRST_SLOT_Y. Panel 26 is column 1 of
// row 5, so x = (1 - 2) * 124 = -124 and y = 420 - 5 * 128 = -220.
Vec2 GalleryScreen::slotCentre(int panelNo) {
    const int col = panelNo % COLUMNS;
    const int row = panelNo / COLUMNS;
    return {(static_cast<float>(col) - (COLUMNS - 1) / 2.0f) * SLOT_SPACING_X,
            FIRST_SLOT_Y - static_cast<float>(row) * SLOT_SPACING_Y};
}

Vec2 GalleryScreen::slotCellCentre(int panelNo, int dx, int dy) {
    return slotCentre(panelNo) + Vec2{static_cast<float>(dx) * SLOT_CELL, static_cast<float>(dy) * SLOT_CELL};
}

// Splits the items into two rows of seven. Item 13 is column 6 of row 1: x = (6 - 3) * 86 = 258
// and y = -345 - 112 = -457.
Vec2 GalleryScreen::boardItemCentre(int item) {
    const int perRow = BOARD_ITEMS / 2;
    const int col = item % perRow;
    const int row = item / perRow;
    return {(static_cast<float>(col) - (perRow - 1) / 2.0f) * BOARD_SPACING,
            FIRST_BOARD_ROW_Y - static_cast<float>(row) * BOARD_ROW_SPACING};
}

Node& GalleryScreen::addPicture(Node& parent, const std::string& name, const std::string& picture,
                                Vec2 position, Vec2 size) {
    Node* node = parent.addChild(name);
    node->picture = picture;
    node->position = position;
    node->size = size;
    return *node;
}

Node& GalleryScreen::addLabel(Node& parent, const std::string& value, Vec2 position, float size) {
    Node* node = parent.addChild("label");
    node->position = position;
    // The text goes in before its size and colour, because those are set through node->text.
    node->setText(value);
    node->text->size = size;
    node->text->color = Const::ColorConverter(INK, 1.0f);
    return *node;
}

void GalleryScreen::open() {
    Node& root = this->root();
    addPicture(root, "background", "bg/pastel", {0, 0}, {Viewport::LAYOUT_WIDTH, Viewport::LAYOUT_HEIGHT});
    const bool ja = services().system.isJapanese();
    addLabel(root, ja ? "パネル一覧" : "Panel gallery", {0, 520}, 40);

    Node* slots = root.addChild("slots");
    for (int p = 0; p < Const::PANEL_COUNT; ++p) buildSlot(*slots, p);

    Node* cells = root.addChild("boardCells");
    for (int i = 0; i < BOARD_ITEMS; ++i) buildBoardItem(*cells, i);
}

void GalleryScreen::buildSlot(Node& parent, int panelNo) {
    Node* slot = parent.addChild("slot" + std::to_string(panelNo));
    slot->position = slotCentre(panelNo);
    addPicture(*slot, "frame", "tray/slot", {0, 0}, {3.4f * SLOT_CELL, 3.4f * SLOT_CELL});

    // The tray's 3 x 3 images, numbered row by row from the top left; a panel shows the
    // images of its cells, image (1 - dy) * 3 + (dx + 1) for cell (dx, dy).
    const int shapeClass = Const::henkanPanelC(panelNo);
    Node* images[9];
    for (int i = 0; i < 9; ++i) {
        const Vec2 at{static_cast<float>(i % 3 - 1) * SLOT_CELL, static_cast<float>(1 - i / 3) * SLOT_CELL};
        Node& cell = addPicture(*slot, "panelImg" + std::to_string(i), "panel/base/" + std::to_string(shapeClass),
                                at, {SLOT_CELL, SLOT_CELL});
        addPicture(cell, "face", "panel/face/" + std::to_string(shapeClass), {0, 0}, {SLOT_CELL, SLOT_CELL});
        // All nine images start hidden; the loop over the panel's cells switches on the ones it
        // covers.
        cell.active = false;
        images[i] = &cell;
    }
    std::vector<Vec2> cells = Const::retPanelInfo(panelNo);
    // The origin cell is added by hand, so the middle image, number 4, is shown for every panel.
    cells.push_back({0, 0});
    for (const Vec2& c : cells) {
        // Both offsets must lie in -1..1, or the index leaves images[]. Cell (1, 0) gives (1 - 0)
        // * 3 + 2 = 5, the image placed at (32, 0), right of the centre.
        const int dx = static_cast<int>(c.x), dy = static_cast<int>(c.y);
        images[(1 - dy) * 3 + (dx + 1)]->active = true;
    }
    addLabel(*slot, std::to_string(panelNo), {0, -1.95f * SLOT_CELL}, 22);
}

void GalleryScreen::buildBoardItem(Node& parent, int item) {
    Node* cell = parent.addChild("boardItem" + std::to_string(item));
    cell->position = boardItemCentre(item);
    const float s = BOARD_CELL;
    const bool ja = services().system.isJapanese();

    if (item == 13) {
        // The corner marker flashes over a free cell of the board.
        addPicture(*cell, "board", "ui/round", {0, 0}, {s * 1.1f, s * 1.1f}).color =
            Const::ColorConverter("#CFC6E6", 1.0f);
        addPicture(*cell, "free", "cell/free", {0, 0}, {s, s});
        addPicture(*cell, "corner", "cell/corner", {0, 0}, {s, s});
        addLabel(*cell, ja ? "角" : "corner", {0, -0.72f * s}, 18);
        return;
    }
    // From here on item is normally 0..12, since the corner marker has returned. Items 11 and 12
    // share the blocked body and mouth and differ only in the eyes; lower items use their own
    // number as the class in the picture names.
    const bool blocked = item >= 11;
    const std::string c = std::to_string(item);
    const std::string body = blocked ? "block/base" : "panel/base/" + c;
    const std::string mouth = blocked ? "block/mouth" : "panel/mouth/" + c;
    const std::string eye = item == 11 ? "block/eye_close" : item == 12 ? "block/eye_open" : "panel/eye_open/" + c;

    addPicture(*cell, "body", body, {0, 0}, {s, s});
    addPicture(*cell, "mouth", mouth, {0, MOUTH_Y * s}, {MOUTH_SIZE * s, MOUTH_SIZE * s});
    Node& left = addPicture(*cell, "eyeL", eye, {-EYE_X * s, EYE_Y * s}, {EYE_SIZE * s, EYE_SIZE * s});
    left.scale = {-1, 1};   // the eye pictures are right eyes
    addPicture(*cell, "eyeR", eye, {EYE_X * s, EYE_Y * s}, {EYE_SIZE * s, EYE_SIZE * s});

    std::string label = c;
    if (item == 11) label = ja ? "ブロック" : "blocked";
    if (item == 12) label = ja ? "開いた目" : "eyes open";
    addLabel(*cell, label, {0, -0.72f * s}, 18);
}

}  // namespace tangrelle
