#pragma once

#include "platform/Node.h"
#include "platform/Viewport.h"

namespace tangrelle {

// Routes one pointer's press / drag / release to the scene tree:
// - press goes to the topmost active node under the pointer that has a handler (later
//   children and later siblings are on top); unhandled, it bubbles to the ancestors;
// - drag and release go to the node that took the press, wherever the pointer is, and
//   bubble to its ancestors when unhandled; an ancestor may take the gesture over;
// - a node that disappears (inactive or destroyed) during a gesture gets nothing more.
class InputDispatcher {
public:
    void press(Node& root, const Viewport& viewport, Vec2 pixel);
    void drag(Node& root, const Viewport& viewport, Vec2 pixel);
    void release(Node& root, const Viewport& viewport, Vec2 pixel);
    // The platform took the pointer away (window lost focus): the owner gets Cancel.
    void cancel(Node& root, const Viewport& viewport, Vec2 pixel);
    void reset();                              // forget the gesture (screen switch)
    Node* pressedNode() const { return pressed_; }

    // The topmost node with a handler under a layout-space point, or nullptr.
    static Node* hitTest(Node& root, Vec2 layoutPoint);

private:
    Node* pressed_ = nullptr;
    Vec2 pressLayout_;
};

}  // namespace tangrelle
