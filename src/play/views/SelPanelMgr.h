#pragma once

#include <array>

#include "platform/Node.h"
#include "play/views/PanelPictures.h"

namespace tangrelle {

// One tray slot: a 3 x 3 grid of cell images (image 4 is the panel's origin) with a face on
// each, and the touch area btnImg. A used slot stays visible, faint, and takes no touch.
class SelPanelMgr {
public:
    // `root` holds "cell0".."cell8" (each with a "face" child) and "btn" (see GameLayout).
    SelPanelMgr(Node& root, const PanelPictures& pictures);

    Node* root;
    std::array<Node*, 9> panelImgs{};
    std::array<Node*, 9> panelFaceImgs{};
    Node* btnImg;
    bool isUse = false;

    void setPanel(int panelNo);
    void setEnabled(bool isEnabled);

    static constexpr float USED_ALPHA = 0.2f;

private:
    const PanelPictures& pictures_;
};

}  // namespace tangrelle
