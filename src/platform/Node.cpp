/*
 * Builds and edits the scene tree and maps points between a node's space and the root's layout
 * space. A parent owns its children through children_, while parent_ is a plain back link, so
 * adopt and detach change both together. World transforms and the active state are not cached:
 * they are worked out by walking parent_ up to the root, so a change to an ancestor shows at the
 * next call.
 */
#include "platform/Node.h"

#include <cmath>
#include <numbers>

namespace tangrelle {

// Applies child first, then this. With a scale of 2 and tx 10 here and a child tx of 3, the result
// has tx 2 * 3 + 10 = 16.
Transform Transform::then(const Transform& child) const {
    Transform r;
    r.a = a * child.a + c * child.b;
    r.b = b * child.a + d * child.b;
    r.c = a * child.c + c * child.d;
    r.d = b * child.c + d * child.d;
    r.tx = a * child.tx + c * child.ty + tx;
    r.ty = b * child.tx + d * child.ty + ty;
    return r;
}

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() = default;

Node* Node::addChild(std::string childName) {
    return adopt(std::make_unique<Node>(std::move(childName)));
}

// A node that is already a child here moves to the end of the list, so it then draws on top of its
// siblings.
Node* Node::adopt(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            // Adopting an ancestor (or itself) would make a cycle, and dropping the pointer
            // would delete this node under our feet: refuse and leave the tree as it was.
            child.release();
            return nullptr;
        }
    }
    if (child->parent_) {
        // Already in a tree: move it over instead of ending up with two owners.
        auto moved = child->detach();
        // child and moved hold the same node here; without this release the assignment would
        // delete it.
        child.release();
        child = std::move(moved);
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership leaves the slot before the erase, which would otherwise destroy this node.
            // The caller now owns the subtree.
            std::unique_ptr<Node> self = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

// With duplicate names the earliest child wins.
Node* Node::find(const std::string& childName) const {
    for (const auto& child : children_) {
        if (child->name == childName) return child.get();
    }
    return nullptr;
}

Node* Node::findPath(const std::string& path) const {
    if (path.empty()) return nullptr;
    const Node* current = this;
    size_t begin = 0;
    // The <= gives a trailing slash one more round: for "a/" begin becomes 2, equal to the size,
    // and the empty segment is refused.
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (end == begin) return nullptr;  // empty segment ("a//b", leading or trailing '/')
        current = current->find(path.substr(begin, end - begin));
        if (!current) return nullptr;
        begin = end + 1;
        if (end == path.size()) break;
    }
    return const_cast<Node*>(current);
}

std::unique_ptr<Node> Node::cloneTree() const {
    auto copy = std::make_unique<Node>(name);
    copy->active = active;
    copy->position = position;
    copy->scale = scale;
    copy->rotation = rotation;
    copy->size = size;
    copy->color = color;
    copy->picture = picture;
    copy->text = text;
    copy->clipChildren = clipChildren;
    for (const auto& child : children_) copy->adopt(child->cloneTree());
    return copy;
}

// The copy is complete before it is attached, so newParent may lie inside the copied subtree.
Node* Node::cloneUnder(Node& newParent) const {
    return newParent.adopt(cloneTree());
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active) return false;
    }
    return true;
}

Transform Node::localTransform() const {
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    Transform t;
    // Scale acts before rotation: at 90 degrees with scale (2, 1), local (1, 0) lands at about (0,
    // 2) from position.
    t.a = cs * scale.x;
    t.b = sn * scale.x;
    t.c = -sn * scale.y;
    t.d = cs * scale.y;
    t.tx = position.x;
    t.ty = position.y;
    return t;
}

Transform Node::worldTransform() const {
    Transform t = localTransform();
    // Each ancestor goes on the left, because its transform acts after those below it.
    for (const Node* n = parent_; n; n = n->parent_) t = n->localTransform().then(t);
    return t;
}

Vec2 Node::worldToLocal(Vec2 p) const {
    const Transform t = worldTransform();
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0.0f) return {0.0f, 0.0f};   // a node scaled to nothing has no inside
    const float x = p.x - t.tx, y = p.y - t.ty;
    return {(t.d * x - t.c * y) / det, (t.a * y - t.b * x) / det};
}

Vec2 Node::worldPosition() const {
    const Transform t = worldTransform();
    return {t.tx, t.ty};
}

bool Node::containsWorldPoint(Vec2 p) const {
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    const Transform t = worldTransform();
    // The column lengths give the scale without its sign, so a mirrored node keeps a positive box:
    // width 100 at scale -0.5 reaches 25 to each side.
    const float sx = std::sqrt(t.a * t.a + t.b * t.b);
    const float sy = std::sqrt(t.c * t.c + t.d * t.d);
    const float halfW = size.x * sx * 0.5f;
    const float halfH = size.y * sy * 0.5f;
    return std::fabs(p.x - t.tx) <= halfW && std::fabs(p.y - t.ty) <= halfH;
}

void Node::setText(std::string value) {
    if (!text) text.emplace();
    text->value = std::move(value);
}

}  // namespace tangrelle
