/*
 * Converts between window pixels and layout units. Results are computed afresh from the stored
 * sizes and insets, so no cached value can go stale. scale() is the one factor that toLayout(),
 * toPixel() and windowSize() share.
 */
#include "platform/Viewport.h"

#include <algorithm>

namespace tangrelle {

float Viewport::usableWidth() const { return pixelWidth - insetLeft - insetRight; }

float Viewport::usableHeight() const { return pixelHeight - insetTop - insetBottom; }

float Viewport::layoutHeight() const {
    const float w = usableWidth(), h = usableHeight();
    // Insets that use up the window would mean dividing by zero or a negative height, so the
    // designed height stands in.
    if (w <= 0.0f || h <= 0.0f) return LAYOUT_HEIGHT;
    return std::clamp(LAYOUT_WIDTH * h / w, MIN_HEIGHT, MAX_HEIGHT);
}

float Viewport::scale() const {
    // 1920 x 1080 without insets gives 640 * 1080 / 1920 = 360, under 853.3, so the scale is 853.3
    // / 1080 = 0.79.
    const float w = usableWidth(), h = usableHeight();
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    // Wider than 3:4 the layout's height fits, else its width.
    if (LAYOUT_WIDTH * h / w < MIN_HEIGHT) return MIN_HEIGHT / h;
    return LAYOUT_WIDTH / w;
}

Vec2 Viewport::toLayout(Vec2 pixel) const {
    const float s = scale();
    const float cx = insetLeft + usableWidth() * 0.5f, cy = insetBottom + usableHeight() * 0.5f;
    return {(pixel.x - cx) * s, (pixel.y - cy) * s};
}

Vec2 Viewport::toPixel(Vec2 layout) const {
    const float s = scale();
    const float cx = insetLeft + usableWidth() * 0.5f, cy = insetBottom + usableHeight() * 0.5f;
    return {layout.x / s + cx, layout.y / s + cy};
}

Vec2 Viewport::windowSize() const {
    const float s = scale();
    return {pixelWidth * s, pixelHeight * s};
}

Vec2 Viewport::windowCentre() const { return toLayout({pixelWidth * 0.5f, pixelHeight * 0.5f}); }

bool Viewport::sideways() const {
    if (pixelWidth <= pixelHeight || pixelsPerPoint <= 0.0f) return false;
    // The portrait layout fitted to the height at the designed 9:16 proportions.
    const float buttonPoints = 100.0f * usableHeight() / LAYOUT_HEIGHT / pixelsPerPoint;
    // 390 points of usable height give 34.3, under 44: sideways.
    return buttonPoints < MIN_BUTTON_POINTS;
}

}  // namespace tangrelle
