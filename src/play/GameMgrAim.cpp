// The aiming marks: while a panel is held over the board, soft shadows show the cells it
// would cover. They judge nothing: a drop the rules refuse is shown like any other, and
// cells that would lie beside the board are marked there.
#include <cmath>

#include "play/GameMgr.h"
#include "rules/Const.h"

namespace tangrelle {

namespace {
// The board cells' reaches hold their left and bottom edges, taken this hair towards the low
// side (as the overlap test does), so the marks and the drop agree on the lines between cells.
constexpr float EDGE_SHIFT = 1e-3f;
}  // namespace

int GameMgr::cellUnderPick() const {
    if (width <= 0 || height <= 0 || panelParentObj->scale.x <= 0.0f) return -1;
    // In the board's own space, whatever scale the window's shape gives the board's group.
    const Vec2 at = panelParentObj->worldToLocal(pickPanelMgr->panelBaseImgs[0]->worldPosition());
    const float x = at.x + static_cast<float>(width) * PANEL_SIZE / 2.0f;
    const float y = at.y + static_cast<float>(height) * PANEL_SIZE / 2.0f;
    const int c = static_cast<int>(std::floor((x + EDGE_SHIFT) / PANEL_SIZE));
    const int fromBottom = static_cast<int>(std::floor((y + EDGE_SHIFT) / PANEL_SIZE));
    if (c < 0 || c >= width || fromBottom < 0 || fromBottom >= height) return -1;
    return (height - 1 - fromBottom) * width + c;
}

void GameMgr::updateAimShadow() {
    aimLayer->position = panelParentObj->position;
    aimLayer->scale = panelParentObj->scale;
    // Only while a drag is on (a tap never shows them) and not in the frame of an accepted
    // drop, when the placed cells take over.
    const bool holding = pickPanelMgr->root->activeInHierarchy() &&
                         triggers().triggerEnabled(pickTrigger) && !placingPending &&
                         !fadeShown() && selPanelIndex >= 0 && selPanelIndex < pieceCount();
    const int cell = holding ? cellUnderPick() : -1;
    if (cell < 0) {
        for (Node* n : aimShadowImgs) n->active = false;
        return;
    }
    std::vector<Vec2> cells = Const::retPanelInfo(selPanelArray[static_cast<size_t>(selPanelIndex)]);
    cells.push_back({0, 0});
    const int r = cell / width, c = cell % width;
    for (size_t i = 0; i < aimShadowImgs.size(); ++i) {
        Node* n = aimShadowImgs[i];
        n->active = i < cells.size();
        if (!n->active) continue;
        const float col = static_cast<float>(c) + cells[i].x;
        const float row = static_cast<float>(r) - cells[i].y;
        n->position = {(col - (static_cast<float>(width) - 1) / 2.0f) * PANEL_SIZE,
                       ((static_cast<float>(height) - 1) / 2.0f - row) * PANEL_SIZE};
    }
}

}  // namespace tangrelle
