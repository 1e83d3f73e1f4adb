#pragma once

#include <array>

#include "platform/Node.h"
#include "play/views/PanelPictures.h"

namespace tangrelle {

// The panel that follows the finger: image 0 is the origin cell at the view's own position,
// images 1..4 the other cells, BASE_PANEL_SIZE apart. Its trigger area sits on image 0.
class PickPanelMgr {
public:
    // `root` holds "cell0".."cell4", each with a "face" child (see GameLayout).
    PickPanelMgr(Node& root, const PanelPictures& pictures, float basePanelSize);

    Node* root;
    std::array<Node*, 5> panelBaseImgs{};
    std::array<Node*, 5> panelFaceImgs{};

    void setPanels(int panelIndex);

private:
    const PanelPictures& pictures_;
    float basePanelSize_;
};

}  // namespace tangrelle
