// The view of the panel held under the finger while it is dragged over the board.
#include "play/views/PickPanelMgr.h"

#include <string>

#include "rules/Const.h"

namespace tangrelle {

// Finds each cell node by name and adds the ones the tree lacks, because the other methods use
// these pointers without a check.
PickPanelMgr::PickPanelMgr(Node& r, const PanelPictures& pictures, float basePanelSize)
    : root(&r), pictures_(pictures), basePanelSize_(basePanelSize) {
    for (size_t i = 0; i < 5; ++i) {
        const std::string name = "cell" + std::to_string(i);
        panelBaseImgs[i] = r.find(name);
        if (!panelBaseImgs[i]) panelBaseImgs[i] = r.addChild(name);
        panelFaceImgs[i] = panelBaseImgs[i]->find("face");
        if (!panelFaceImgs[i]) panelFaceImgs[i] = panelBaseImgs[i]->addChild("face");
    }
}

// Hides all five images first, so a panel with fewer cells leaves nothing behind from the one
// shown before.
void PickPanelMgr::setPanels(int panelIndex) {
    const int c = Const::henkanPanelC(panelIndex);
    for (size_t i = 0; i < 5; ++i) {
        panelBaseImgs[i]->active = false;
        panelBaseImgs[i]->picture = PanelPictures::at(pictures_.panelBaseSps, c);
        panelFaceImgs[i]->picture = PanelPictures::at(pictures_.panelSelFaceSps, c);
    }
    panelBaseImgs[0]->active = true;
    const std::vector<Vec2> offsets = Const::retPanelInfo(panelIndex);
    // The offsets leave out the origin, so entry j goes to image j + 1; with a cell size of 40,
    // offset (1, -1) lands at (40, -40).
    for (size_t j = 0; j < offsets.size() && j + 1 < 5; ++j) {
        Node* img = panelBaseImgs[j + 1];
        img->active = true;
        img->position = {offsets[j].x * basePanelSize_, offsets[j].y * basePanelSize_};
    }
}

// setPanels does not touch the colours, so this setting outlasts a change of panel.
void PickPanelMgr::setSeeThrough(bool seeThrough) {
    const Color c{1, 1, 1, seeThrough ? SEE_THROUGH_ALPHA : 1.0f};
    for (size_t i = 0; i < 5; ++i) panelBaseImgs[i]->color = panelFaceImgs[i]->color = c;
}

}  // namespace tangrelle
