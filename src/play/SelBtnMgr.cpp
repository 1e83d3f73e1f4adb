// The touch area of one tray slot: turns pointer events into the play screen's press, drag and drop.
#include "play/SelBtnMgr.h"

#include "play/GameMgr.h"

namespace tangrelle {

SelBtnMgr::SelBtnMgr(GameMgr& mgr, int no, Node& touchArea, const Node& tray)
    : gameMgr(mgr), btnNo(no), tray_(tray) {
    touchArea.onPointer = [this](Node&, const PointerEvent& e) { return handle(e); };
}

bool SelBtnMgr::handle(const PointerEvent& e) {
    const Vec2 at = tray_.worldToLocal(e.layout);
    switch (e.phase) {
        case PointerPhase::Press:
            touchPosi = at;
            gameMgr.btnDown(btnNo);
            break;
        case PointerPhase::Drag: gameMgr.btnDrag(at - touchPosi); break;
        case PointerPhase::Release: gameMgr.btnUp(at - touchPosi); break;
        case PointerPhase::Cancel: gameMgr.cancelDrag(); break;
    }
    return true;
}

}  // namespace tangrelle
