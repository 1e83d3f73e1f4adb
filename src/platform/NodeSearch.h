#pragma once

#include <string>

#include "platform/Node.h"

namespace tangrelle {

// The topmost active node called `name` in the tree under `node` (later children draw on
// top, so they are looked at first); nullptr when there is none. An inactive node hides its
// whole subtree.
Node* findActiveIn(Node& node, const std::string& name);

}  // namespace tangrelle
