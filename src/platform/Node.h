#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace tangrelle {

class Node;

enum class TextAlign { Left, Center, Right };

// Text drawn centred on the node (or left/right aligned to its position).
struct Text {
    std::string value;
    float size = 32.0f;          // glyph height in layout units
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
};

enum class PointerPhase { Press, Drag, Release, Cancel };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Press;
    Vec2 pixel;    // screen pixels, origin bottom-left, y up (as the phone platform gives them)
    Vec2 layout;   // the same point in the root's layout space (origin at the screen centre)
    // A handler that receives a drag bubbled up from the pressed node (a scroll list) may set
    // this to take the rest of the gesture: the pressed node gets Cancel, the taker the rest.
    mutable bool takeOver = false;
    Vec2 pressLayout;  // where this gesture's press was, in layout space
};

// Returns true when the event was handled; false lets it bubble to the ancestors.
using PointerHandler = std::function<bool(Node& self, const PointerEvent& event)>;

// Affine transform from a node's local space to the root's layout space.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1;  // linear part: x' = a*x + c*y + tx, y' = b*x + d*y + ty
    float tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform then(const Transform& child) const;  // this * child
};

// One element of the scene tree. Positions are local to the parent, in layout units,
// x right and y up. Later children draw on top. An inactive node hides its whole subtree
// and takes no input.
class Node {
public:
    explicit Node(std::string name = {});
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    std::string name;
    bool active = true;
    Vec2 position;
    Vec2 scale{1, 1};          // negative x mirrors
    float rotation = 0.0f;     // degrees, counter-clockwise as seen by the viewer
    Vec2 size;                 // drawn size of the picture / hit box at scale 1
    Color color{1, 1, 1, 1};   // multiplies the picture (not inherited by children)
    std::string picture;       // sprite id such as "panel/base/3" (empty: nothing drawn)
    std::optional<Text> text;
    bool clipChildren = false; // children are drawn only inside this node's box
    PointerHandler onPointer;  // set: the node takes input inside its box
    // Called, before the press is delivered, on every node from the pressed one up to the
    // root, whoever handles it (a gliding scroll list stops under a finger). Not copied.
    std::function<void(Node& self, const PointerEvent& event)> onPressSeen;

    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* addChild(std::string childName = {});
    // Appends as last child. Refuses (nullptr, the node left unowned) an ancestor of this.
    Node* adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> detach();                    // removes from parent
    Node* find(const std::string& childName) const;    // direct child by name
    Node* findPath(const std::string& path) const;     // "a/b/c" below this node

    // Copies this node and its subtree (everything except the pointer handlers) under
    // `newParent` as its last child and returns the copy.
    Node* cloneUnder(Node& newParent) const;

    bool activeInHierarchy() const;
    Transform localTransform() const;
    Transform worldTransform() const;   // local to root layout space
    Vec2 worldPosition() const;
    // A point of root layout space in this node's own space (where its children sit).
    Vec2 worldToLocal(Vec2 p) const;
    // Box of the node in layout space (axis aligned; rotation ignored), centred on its
    // world position, size times the absolute world scale.
    bool containsWorldPoint(Vec2 p) const;

    void setPicture(std::string id) { picture = std::move(id); }
    void setText(std::string value);   // creates the text with defaults when absent

private:
    std::unique_ptr<Node> cloneTree() const;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
};

}  // namespace tangrelle
