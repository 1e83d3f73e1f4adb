/*
 * Adds a child to the given parent and fills in the fields a picture or text needs; the parent
 * owns the node, and the returned pointer only refers to it.
 */
#include "ui/NodeBuilders.h"

namespace tangrelle::ui {

Node* image(Node& parent, const std::string& name, const std::string& picture, Vec2 position,
            Vec2 size) {
    Node* node = parent.addChild(name);
    node->picture = picture;
    node->position = position;
    node->size = size;
    return node;
}

Node* label(Node& parent, const std::string& name, const std::string& value, Vec2 position,
            float size, Color color, TextAlign align) {
    Node* node = parent.addChild(name);
    node->position = position;
    node->text = Text{value, size, color, align};
    return node;
}

Node* touchCover(Node& parent, const std::string& name, Vec2 size) {
    Node* node = image(parent, name, "ui/white", {0, 0}, size);
    // Returning true takes the event. A caller may replace this handler, as KeyHelp does to close
    // its list.
    node->onPointer = [](Node&, const PointerEvent&) { return true; };
    return node;
}

}  // namespace tangrelle::ui
