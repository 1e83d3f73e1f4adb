#pragma once

#include <optional>
#include <string_view>

namespace tangrelle::sdl {

struct SvgSize {
    float width = 0;
    float height = 0;
};

// The natural size of an SVG document as the rasterizer takes it, read from the root
// element: its width and height in pixels, else the size of its viewBox. Nothing when the
// root element does not say (lengths in other units than px, percentages, no size at all).
std::optional<SvgSize> readSvgSize(std::string_view svg);

}  // namespace tangrelle::sdl
