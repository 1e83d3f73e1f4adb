#pragma once

#include "platform/Node.h"

namespace tangrelle {

class GameMgr;

// Turns the pointer events of one tray slot's touch area into the drag calls of GameMgr:
// the finger's position is taken in the tray's own space and reported as the difference
// from where the press was in that space. A window resized or turned in the middle of a
// gesture moves the tray; the held panel still follows the finger.
class SelBtnMgr {
public:
    SelBtnMgr(GameMgr& gameMgr, int btnNo, Node& touchArea, const Node& tray);
    SelBtnMgr(const SelBtnMgr&) = delete;
    SelBtnMgr& operator=(const SelBtnMgr&) = delete;

    GameMgr& gameMgr;
    int btnNo;
    Vec2 touchPosi;   // the press, in the tray's space

private:
    bool handle(const PointerEvent& event);
    const Node& tray_;
};

}  // namespace tangrelle
