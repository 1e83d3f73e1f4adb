/*
 * Creates the generator screen's nodes from top to bottom: title, settings line, preview grid,
 * result texts and buttons. Along the way build() stores the nodes that MakeAutoMgr changes later
 * in its private fields, which it reaches as a friend. Control comes back through the buttons,
 * whose handlers pass their name to pushBtn.
 */
#include "generator/MakeAutoLayout.h"

#include "generator/MakeAutoMgr.h"
#include "rules/Const.h"

namespace tangrelle {

namespace {

constexpr const char* INK = "#3B2F4A";
constexpr float PREVIEW_TOP = 330.0f;         // y of the preview's first row
constexpr float BUTTON_Y = -330.0f;
constexpr float BUTTON_SPACING = 150.0f;
constexpr Vec2 BUTTON_SIZE{130.0f, 72.0f};
// These serve both as captions and as the commands that pushBtn compares against, so a change here
// needs the same change there.
constexpr const char* BUTTON_NAMES[] = {"START", "ADD", "CLEAR", "STOP"};

Node* addLabel(Node& parent, const std::string& name, const std::string& value, Vec2 at, float size) {
    Node* node = parent.addChild(name);
    node->position = at;
    node->setText(value);
    node->text->size = size;
    node->text->color = Const::ColorConverter(INK, 1.0f);
    return node;
}

}  // namespace

// Must run before the controller shows a status or result, and once per screen, because the
// preview cells are appended to panelImgList.
void MakeAutoLayout::build(MakeAutoMgr& mgr) {
    Node& root = mgr.root();
    Node* bg = root.addChild("background");
    bg->picture = "bg/pastel";
    bg->size = {Viewport::LAYOUT_WIDTH, Viewport::LAYOUT_HEIGHT};

    const MakeAutoSettings& s = mgr.settings_;
    addLabel(root, "title", "MakeAuto", {0, 480}, 44);
    addLabel(root, "settings",
             "width " + std::to_string(s.width) + "  one " + std::to_string(s.oneCount) + "  around " +
                 std::to_string(s.aroundCount) + "  blank " + std::to_string(s.blankCount),
             {0, 420}, 26);

    // Board frame behind the preview; the preview's cells sit 50 apart from panelBasePosi.
    const int w = s.width >= 1 && s.width <= 8 ? s.width : 8;
    // Distance from the grid's centre to the centre of an outer cell. For w = 8 it is 50 * 7 / 2 =
    // 175, so the frame is centred at y = 330 - 175 = 155 and is 420 wide, 10 more than the cell
    // pitch on each side.
    const float half = MakeAutoMgr::CELL_SPACING * static_cast<float>(w - 1) / 2.0f;
    Node* frame = root.addChild("frame");
    frame->picture = "ui/round";
    frame->color = Const::ColorConverter("#FFFFFF", 0.6f);
    frame->position = {0, PREVIEW_TOP - half};
    frame->size = {MakeAutoMgr::CELL_SPACING * static_cast<float>(w) + 20.0f,
                   MakeAutoMgr::CELL_SPACING * static_cast<float>(w) + 20.0f};

    mgr.panelBasePosi = root.addChild("panelBasePosi");
    mgr.panelBasePosi->position = {-half, PREVIEW_TOP};
    Node* cellTemplate = root.addChild("panelImg");
    cellTemplate->picture = "ui/round";
    cellTemplate->size = {MakeAutoMgr::CELL_SIZE, MakeAutoMgr::CELL_SIZE};
    cellTemplate->active = false;
    // Row by row from the top left: showResult finds the cell of row r and column c at r * w + c
    // and relies on this order.
    for (int i = 0; i < w * w; ++i) {
        Node* img = cellTemplate->cloneUnder(*mgr.panelBasePosi);
        img->name = "panelImg" + std::to_string(i);
        img->position = {MakeAutoMgr::CELL_SPACING * static_cast<float>(i % w),
                         -MakeAutoMgr::CELL_SPACING * static_cast<float>(i / w)};
        mgr.panelImgList.push_back(img);
    }

    addLabel(root, "tesuLabel", "panels", {-60, PREVIEW_TOP - 2 * half - 90}, 28);
    mgr.tesuText = addLabel(root, "tesuText", "-", {40, PREVIEW_TOP - 2 * half - 90}, 40);
    mgr.statusText = addLabel(root, "statusText", "", {0, PREVIEW_TOP - 2 * half - 150}, 26);

    for (int i = 0; i < 4; ++i) {
        const std::string name = BUTTON_NAMES[i];
        Node* button = root.addChild(name);
        button->picture = "ui/round";
        button->color = Const::ColorConverter(i == 3 ? "#E74C3C" : "#5DADE2", 1.0f);
        button->size = BUTTON_SIZE;
        // The offset of 1.5 centres four buttons, at x = -225, -75, 75 and 225.
        button->position = {(static_cast<float>(i) - 1.5f) * BUTTON_SPACING, BUTTON_Y};
        Node* label = addLabel(*button, "label", name, {0, 0}, 28);
        label->text->color = Const::ColorConverter("#FFFFFF", 1.0f);
        // Acts on release inside the button, so sliding off before letting go cancels the press.
        // The name is captured by copy because the loop's string is gone by then; mgr is held by
        // reference and must outlive the button.
        button->onPointer = [&mgr, name](Node& self, const PointerEvent& e) {
            if (e.phase == PointerPhase::Release && self.containsWorldPoint(e.layout)) mgr.pushBtn(name);
            return true;
        };
    }
}

}  // namespace tangrelle
