#pragma once

#include "platform/Types.h"

namespace tangrelle {

// Fits the 640 x 1136 layout into a screen of pixelWidth x pixelHeight, centred.
// scale() is layout units per pixel: 1136 / height when height / width < 1.775 (a wider
// screen: the layout's height fits), else 640 / width (a narrower screen: its width fits).
struct Viewport {
    static constexpr float LAYOUT_WIDTH = 640.0f;
    static constexpr float LAYOUT_HEIGHT = 1136.0f;

    float pixelWidth = 640.0f;
    float pixelHeight = 1136.0f;

    float scale() const;
    // Pixel (origin bottom-left, y up) to root layout space (origin at the screen centre).
    Vec2 toLayout(Vec2 pixel) const;
    // Root layout space to pixel (origin bottom-left, y up).
    Vec2 toPixel(Vec2 layout) const;
};

}  // namespace tangrelle
