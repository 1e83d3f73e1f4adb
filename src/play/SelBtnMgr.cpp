// The touch area of one tray slot: turns pointer events into the play screen's press, drag and drop.
#include "play/SelBtnMgr.h"

#include "play/GameMgr.h"

namespace tangrelle {

SelBtnMgr::SelBtnMgr(GameMgr& mgr, int no, Node& touchArea, const Viewport& viewport)
    : gameMgr(mgr), btnNo(no), scale(viewport.scale()), viewport_(viewport) {
    touchArea.onPointer = [this](Node&, const PointerEvent& e) { return handle(e); };
}

bool SelBtnMgr::handle(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Press:
            // The desktop window can be resized between gestures: take the scale that holds
            // now, and keep it for the whole gesture.
            scale = viewport_.scale();
            touchPosi = e.pixel * scale;
            gameMgr.btnDown(btnNo);
            break;
        case PointerPhase::Drag: gameMgr.btnDrag(e.pixel * scale - touchPosi); break;
        case PointerPhase::Release: gameMgr.btnUp(e.pixel * scale - touchPosi); break;
        case PointerPhase::Cancel: gameMgr.cancelDrag(); break;
    }
    return true;
}

}  // namespace tangrelle
