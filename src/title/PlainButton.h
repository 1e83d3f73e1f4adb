#pragma once

#include <functional>

#include "platform/Node.h"

namespace tangrelle {

// A plain button: it acts when a press is released over it. Drags are not handled, so they
// bubble to a scrolling area around it, which may take the gesture (Cancel: no action).
// While pressed, `look` (the node itself when null) is shown slightly smaller.
void bindPlainClick(Node& node, std::function<void()> onClick, Node* look = nullptr,
                    float pressedScale = 0.94f);

}  // namespace tangrelle
