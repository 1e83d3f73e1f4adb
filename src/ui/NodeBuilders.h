#pragma once

#include <string>

#include "platform/Node.h"

namespace tangrelle::ui {

// Small builders the screens' layouts are written with. Each adds one child to `parent` and
// returns it, so a layout can keep the node or dress it further.

// A picture of `size` layout units centred at `position`.
Node* image(Node& parent, const std::string& name, const std::string& picture, Vec2 position,
            Vec2 size);

// A line of text; `value` may stay empty for a text the screen fills in later.
Node* label(Node& parent, const std::string& name, const std::string& value, Vec2 position,
            float size, Color color, TextAlign align = TextAlign::Center);

// A plain white picture of `size` that swallows every touch while it is shown: the fade
// cover and the dims behind windows. Its colour is left to the caller.
Node* touchCover(Node& parent, const std::string& name, Vec2 size);

}  // namespace tangrelle::ui
