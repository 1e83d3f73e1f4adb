/*
 * Makes a node act as a press-and-release button by installing one pointer handler that owns the
 * callback and scales the shown node.
 */
#include "title/PlainButton.h"

namespace tangrelle {

void bindPlainClick(Node& node, std::function<void()> onClick, Node* look, float pressedScale) {
    node.onPointer = [onClick = std::move(onClick), look, pressedScale](Node& self,
                                                                        const PointerEvent& e) {
        Node& shown = look ? *look : self;
        switch (e.phase) {
            case PointerPhase::Press:
                shown.scale = {pressedScale, pressedScale};
                return true;
            case PointerPhase::Drag:
                return false;
            case PointerPhase::Release:
                shown.scale = {1, 1};
                // The hit test uses the node itself, not `look`; releasing outside it restores the
                // scale without running the callback.
                if (self.containsWorldPoint(e.layout)) onClick();
                return true;
            case PointerPhase::Cancel:
                shown.scale = {1, 1};
                return true;
        }
        return false;
    };
}

}  // namespace tangrelle
