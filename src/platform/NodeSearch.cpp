/*
 * Searches depth first, last child first and children before their parent, so the match drawn on
 * top wins.
 */
#include "platform/NodeSearch.h"

namespace tangrelle {

Node* findActiveIn(Node& node, const std::string& name) {
    if (!node.active) return nullptr;
    const auto& children = node.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* found = findActiveIn(**it, name)) return found;
    return node.name == name ? &node : nullptr;
}

}  // namespace tangrelle
