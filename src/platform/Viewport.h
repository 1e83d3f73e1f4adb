#pragma once

#include "platform/Types.h"

namespace tangrelle {

// Maps the window onto the layout. The layout is 640 units wide; its height follows the
// usable part of the window (the window less the safe-area insets) from 3:4 to 9:21, so a
// 9:16 window shows the 640 x 1136 box exactly. A window wider than 3:4 letterboxes the
// 3:4 layout at its sides; one taller than 9:21 shows the 9:21 layout with room above and
// below. Layout space has its origin at the centre of the usable rectangle, y up.
struct Viewport {
    static constexpr float LAYOUT_WIDTH = 640.0f;
    static constexpr float LAYOUT_HEIGHT = 1136.0f;          // the designed box (9:16)
    static constexpr float MIN_HEIGHT = LAYOUT_WIDTH * 4.0f / 3.0f;
    static constexpr float MAX_HEIGHT = LAYOUT_WIDTH * 21.0f / 9.0f;
    // A sideways window whose portrait layout would draw a 100-unit button smaller than
    // this many points asks to be turned upright.
    static constexpr float MIN_BUTTON_POINTS = 44.0f;

    float pixelWidth = 640.0f;
    float pixelHeight = 1136.0f;
    // Parts of the window that the layout keeps clear (notch, home indicator), in pixels.
    float insetLeft = 0.0f, insetRight = 0.0f, insetTop = 0.0f, insetBottom = 0.0f;
    float pixelsPerPoint = 1.0f;   // device pixels per CSS pixel / desktop point

    float usableWidth() const;
    float usableHeight() const;
    // The layout's height in units, MIN_HEIGHT..MAX_HEIGHT.
    float layoutHeight() const;
    float top() const { return layoutHeight() / 2.0f; }
    float bottom() const { return -layoutHeight() / 2.0f; }
    // How much taller (positive) or shorter the layout is than the designed box.
    float extraHeight() const { return layoutHeight() - LAYOUT_HEIGHT; }

    float scale() const;   // layout units per pixel
    // Pixel (origin bottom-left of the window, y up) to layout space and back.
    Vec2 toLayout(Vec2 pixel) const;
    Vec2 toPixel(Vec2 layout) const;
    // The whole window in layout units: its size and its centre (not at the layout's
    // origin when the insets differ on opposite sides).
    Vec2 windowSize() const;
    Vec2 windowCentre() const;

    // A landscape window too low for the portrait layout's buttons: a phone held sideways.
    bool sideways() const;

    bool operator==(const Viewport&) const = default;
};

}  // namespace tangrelle
