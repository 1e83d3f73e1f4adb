// The view of one tray slot: its panel's cells and faces, and its used look.
#include "play/views/SelPanelMgr.h"

#include <string>

#include "rules/Const.h"

namespace tangrelle {

SelPanelMgr::SelPanelMgr(Node& r, const PanelPictures& pictures) : root(&r), pictures_(pictures) {
    for (size_t i = 0; i < 9; ++i) {
        const std::string name = "cell" + std::to_string(i);
        panelImgs[i] = r.findPath(name);
        if (!panelImgs[i]) panelImgs[i] = r.addChild(name);
        panelFaceImgs[i] = panelImgs[i]->find("face");
        if (!panelFaceImgs[i]) panelFaceImgs[i] = panelImgs[i]->addChild("face");
    }
    btnImg = r.find("btn");
    if (!btnImg) btnImg = r.addChild("btn");
}

void SelPanelMgr::setPanel(int panelNo) {
    std::vector<Vec2> cells = Const::retPanelInfo(panelNo);
    // The offsets leave out the origin, so it is added here; without it image 4 would stay hidden.
    cells.push_back({0, 0});
    const int c = Const::henkanPanelC(panelNo);
    for (size_t i = 0; i < 9; ++i) {
        panelImgs[i]->active = false;
        panelImgs[i]->picture = PanelPictures::at(pictures_.panelBaseSps, c);
        panelFaceImgs[i]->picture = PanelPictures::at(pictures_.panelSelFaceSps, c);
    }
    // Takes away the faint look of a slot used before; the images themselves stay hidden until the
    // loop below picks them.
    setEnabled(true);
    isUse = false;
    for (const Vec2& o : cells) {
        const int dx = static_cast<int>(o.x), dy = static_cast<int>(o.y);
        // Image row 0 holds dy = 1, hence 1 - dy: offset (1, 1) gives 0 * 3 + 2 = 2, and the
        // origin gives 1 * 3 + 1 = 4.
        const int image = (1 - dy) * 3 + (dx + 1);
        if (image >= 0 && image < 9) panelImgs[static_cast<size_t>(image)]->active = true;
    }
    btnImg->active = true;
}

// Leaves the active flags of the cell images alone, so the panel's shape survives being used and
// freed again.
void SelPanelMgr::setEnabled(bool isEnabled) {
    btnImg->active = isEnabled;
    isUse = !isEnabled;
    const float alpha = isEnabled ? 1.0f : USED_ALPHA;
    for (size_t i = 0; i < 9; ++i) {
        panelImgs[i]->color = Color{1, 1, 1, alpha};
        panelFaceImgs[i]->color = Color{1, 1, 1, alpha};
    }
}

}  // namespace tangrelle
