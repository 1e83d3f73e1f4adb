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
    // A panel held by the keys lies right on the cells it would cover: drawn see-through,
    // the shadow of those cells and what is placed there show under it.
    void setSeeThrough(bool seeThrough);
    static constexpr float SEE_THROUGH_ALPHA = 0.72f;

private:
    const PanelPictures& pictures_;
    float basePanelSize_;
};

}  // namespace tangrelle
