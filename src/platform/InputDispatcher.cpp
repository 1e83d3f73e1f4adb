#include "platform/InputDispatcher.h"

#include <vector>

namespace tangrelle {

namespace {

// Pre-order walk; the last hit wins, since later nodes draw on top. A clipping node hides
// the parts of its subtree outside its own box, so those parts take no touches either.
void hitWalk(Node& node, Vec2 p, Node*& best) {
    if (!node.active) return;
    if (node.onPointer && node.containsWorldPoint(p)) best = &node;
    if (node.clipChildren && !node.containsWorldPoint(p)) return;
    for (const auto& child : node.children()) hitWalk(*child, p, best);
}

// True when `target` is still a node of the tree under `root`. Only compares addresses,
// so a pointer to a node that has been destroyed is never dereferenced.
bool inTree(const Node& root, const Node* target) {
    if (&root == target) return true;
    for (const auto& child : root.children()) {
        if (inTree(*child, target)) return true;
    }
    return false;
}

bool liveAndActive(Node& root, Node* node) {
    return node && inTree(root, node) && node->activeInHierarchy();
}

// Calls the node's handler through a copy, so a handler that replaces itself stays valid.
bool callHandler(Node& node, const PointerEvent& event) {
    if (!node.onPointer) return false;
    PointerHandler handler = node.onPointer;
    return handler(node, event);
}

std::vector<Node*> chainFrom(Node* node) {
    std::vector<Node*> chain;
    for (Node* n = node; n; n = n->parent()) chain.push_back(n);
    return chain;
}

PointerEvent makeEvent(PointerPhase phase, const Viewport& viewport, Vec2 pixel, Vec2 pressAt) {
    PointerEvent event;
    event.phase = phase;
    event.pixel = pixel;
    event.layout = viewport.toLayout(pixel);
    event.pressLayout = pressAt;
    return event;
}

}  // namespace

Node* InputDispatcher::hitTest(Node& root, Vec2 layoutPoint) {
    Node* best = nullptr;
    hitWalk(root, layoutPoint, best);
    return best;
}

void InputDispatcher::press(Node& root, const Viewport& viewport, Vec2 pixel) {
    // One pointer: a press while a gesture is open means its release was lost.
    if (pressed_) cancel(root, viewport, pixel);
    pressLayout_ = viewport.toLayout(pixel);
    const PointerEvent event = makeEvent(PointerPhase::Press, viewport, pixel, pressLayout_);
    Node* hit = hitTest(root, event.layout);
    if (!hit) return;
    // The chain is taken before any handler runs; each link is checked again before use
    // because a handler may remove nodes.
    const std::vector<Node*> chain = chainFrom(hit);
    for (Node* n : chain) {
        if (!liveAndActive(root, n) || !n->onPressSeen) continue;
        auto seen = n->onPressSeen;
        seen(*n, event);
    }
    for (Node* n : chain) {
        if (!liveAndActive(root, n) || !n->onPointer) continue;
        if (callHandler(*n, event)) {
            pressed_ = liveAndActive(root, n) ? n : nullptr;
            return;
        }
    }
}

void InputDispatcher::drag(Node& root, const Viewport& viewport, Vec2 pixel) {
    if (!pressed_) return;
    if (!liveAndActive(root, pressed_)) {
        pressed_ = nullptr;
        return;
    }
    const PointerEvent event = makeEvent(PointerPhase::Drag, viewport, pixel, pressLayout_);
    Node* owner = pressed_;
    for (Node* n : chainFrom(owner)) {
        if (!liveAndActive(root, n) || !n->onPointer) continue;
        event.takeOver = false;
        const bool handled = callHandler(*n, event);
        if (event.takeOver && n != owner) {
            pressed_ = liveAndActive(root, n) ? n : nullptr;
            if (liveAndActive(root, owner)) {
                callHandler(*owner, makeEvent(PointerPhase::Cancel, viewport, pixel, pressLayout_));
            }
            return;
        }
        if (handled) return;
    }
}

void InputDispatcher::release(Node& root, const Viewport& viewport, Vec2 pixel) {
    Node* owner = pressed_;
    pressed_ = nullptr;
    if (!liveAndActive(root, owner)) return;
    const PointerEvent event = makeEvent(PointerPhase::Release, viewport, pixel, pressLayout_);
    for (Node* n : chainFrom(owner)) {
        if (!liveAndActive(root, n) || !n->onPointer) continue;
        if (callHandler(*n, event)) return;
    }
}

void InputDispatcher::cancel(Node& root, const Viewport& viewport, Vec2 pixel) {
    Node* owner = pressed_;
    pressed_ = nullptr;
    if (!liveAndActive(root, owner)) return;
    callHandler(*owner, makeEvent(PointerPhase::Cancel, viewport, pixel, pressLayout_));
}

void InputDispatcher::reset() { pressed_ = nullptr; }

}  // namespace tangrelle
