#pragma once

#include <vector>

#include "platform/Services.h"
#include "platform/Types.h"

namespace tangrelle::ui {

// Keyboard focus moves between the elements a screen shows by where they are drawn: an arrow
// goes to the nearest element that lies in its direction, preferring one in line with the
// current one over one closer but off to the side.

// The index among `centres` of the element an arrow pointing along `direction` ((1, 0),
// (-1, 0), (0, 1) or (0, -1); y up) reaches from `from`; -1 when none lies that way.
int nearestInDirection(const std::vector<Vec2>& centres, Vec2 from, Vec2 direction);

// The keys that move a focus or press what it marks: the arrows, Tab, Enter and Space.
bool isFocusKey(const KeyPress& key);

// The direction of an arrow key, or (0, 0) for any other key.
Vec2 arrowDirection(const KeyPress& key);

}  // namespace tangrelle::ui
