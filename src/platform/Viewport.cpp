/*
 * Converts between screen pixels and centred layout units: at 1000 x 1000 pixels the scale is
 * 1.136, so pixel (1000, 500) becomes (568, 0).
 */
#include "platform/Viewport.h"

namespace tangrelle {

float Viewport::scale() const {
    // Without this an empty screen size would lead to a division by zero.
    if (pixelWidth <= 0.0f || pixelHeight <= 0.0f) return 1.0f;
    if (pixelHeight / pixelWidth < 1.775f) return LAYOUT_HEIGHT / pixelHeight;
    return LAYOUT_WIDTH / pixelWidth;
}

Vec2 Viewport::toLayout(Vec2 pixel) const {
    const float s = scale();
    return {(pixel.x - pixelWidth * 0.5f) * s, (pixel.y - pixelHeight * 0.5f) * s};
}

Vec2 Viewport::toPixel(Vec2 layout) const {
    const float s = scale();
    return {layout.x / s + pixelWidth * 0.5f, layout.y / s + pixelHeight * 0.5f};
}

}  // namespace tangrelle
