#pragma once

#include "platform/Node.h"
#include "platform/Viewport.h"

namespace tangrelle {

class GameMgr;

// Turns the pointer events of one tray slot's touch area into the drag calls of GameMgr:
// positions are converted to layout units (pixels times the layout scale) and reported as
// the difference from the press point.
class SelBtnMgr {
public:
    SelBtnMgr(GameMgr& gameMgr, int btnNo, Node& touchArea, const Viewport& viewport);
    SelBtnMgr(const SelBtnMgr&) = delete;
    SelBtnMgr& operator=(const SelBtnMgr&) = delete;

    GameMgr& gameMgr;
    int btnNo;
    Vec2 touchPosi;
    float scale;

private:
    bool handle(const PointerEvent& event);
    const Viewport& viewport_;
};

}  // namespace tangrelle
