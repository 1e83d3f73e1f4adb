#pragma once

#include "platform/Node.h"
#include "platform/Viewport.h"

namespace tangrelle::ui {

// The screens are drawn for the 640 x 1136 box; a window of another shape gives the layout
// another height (Viewport::layoutHeight). These place whole groups of a screen for that
// height while every position inside a group stays as drawn: a group node holds the group's
// nodes at their drawn positions and gets a vertical offset and a uniform scale.

// A vertical stretch of layout space.
struct Band {
    float bottom = 0.0f, top = 0.0f;
    float height() const { return top - bottom; }
    float centre() const { return (top + bottom) / 2.0f; }
};

constexpr float DESIGN_TOP = Viewport::LAYOUT_HEIGHT / 2.0f;
constexpr float DESIGN_BOTTOM = -DESIGN_TOP;

// Keeps a group drawn against the top edge at the same distance from the layout's top edge.
// `scale` shrinks it towards that edge (1: as drawn).
void anchorTop(Node& group, const Viewport& viewport, float scale = 1.0f);
// The same against the bottom edge.
void anchorBottom(Node& group, const Viewport& viewport, float scale = 1.0f);

// Places a group drawn to fill `drawn` into `room`: centred in it, scaled down when the room
// is lower than drawn (never up). Returns the scale.
float fitBetween(Node& group, Band drawn, Band room);

// Where a y drawn in `group`'s space lands in its parent's space.
float placedY(const Node& group, float drawnY);

// The room between a top strip and a bottom strip of the given drawn heights.
Band roomBetween(const Viewport& viewport, float topStrip, float bottomStrip);

// Sizes a full-window node (cover, dim, backdrop) to the whole window plus a margin and
// centres it on the window; `parent` must be placed without scale.
void coverWindow(Node& node, const Viewport& viewport);

}  // namespace tangrelle::ui
