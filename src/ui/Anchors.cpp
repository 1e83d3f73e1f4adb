/*
 * Works out offsets and scales that fit groups drawn for a fixed box into a window of another
 * shape, writing only to the nodes passed in.
 */
#include "ui/Anchors.h"

#include <algorithm>

namespace tangrelle::ui {

void anchorTop(Node& group, const Viewport& viewport, float scale) {
    group.scale = {scale, scale};
    // A y of DESIGN_TOP inside the group lands exactly on viewport.top() at any scale.
    group.position = {0.0f, viewport.top() - DESIGN_TOP * scale};
}

void anchorBottom(Node& group, const Viewport& viewport, float scale) {
    group.scale = {scale, scale};
    group.position = {0.0f, viewport.bottom() - DESIGN_BOTTOM * scale};
}

float fitBetween(Node& group, Band drawn, Band room) {
    // A band without height keeps scale 1 instead of dividing by zero.
    const float scale = drawn.height() > 0.0f ? std::min(1.0f, room.height() / drawn.height()) : 1.0f;
    group.scale = {scale, scale};
    // Scaling moves the drawn centre too, so the scaled centre is subtracted.
    group.position = {0.0f, room.centre() - drawn.centre() * scale};
    return scale;
}

float placedY(const Node& group, float drawnY) { return group.position.y + drawnY * group.scale.y; }

Band roomBetween(const Viewport& viewport, float topStrip, float bottomStrip) {
    return {viewport.bottom() + bottomStrip, viewport.top() - topStrip};
}

void coverWindow(Node& node, const Viewport& viewport) {
    constexpr float MARGIN = 4.0f;
    const Vec2 window = viewport.windowSize();
    node.size = {std::max(window.x, Viewport::LAYOUT_WIDTH) + MARGIN,
                 std::max(window.y, viewport.layoutHeight()) + MARGIN};
    node.position = viewport.windowCentre();
}

}  // namespace tangrelle::ui
