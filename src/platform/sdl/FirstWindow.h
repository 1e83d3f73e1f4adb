#pragma once

namespace tangrelle::sdl {

// A rectangle in screen points; x and y are the top-left corner of the window's inside.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where the first window opens when no size is asked for: the largest window of the
// layout's shape (480 : 852, the 640 x 1136 layout scaled), at most 480 x 852 points, that
// fits the display's usable area (the screen less panels and docks) together with the
// title bar the window manager puts above it and a small margin; centred in that area.
// A usable area too small or unknown (w or h not positive) gives the largest window,
// centred on the area's origin as well as that allows.
ScreenRect firstWindowRect(const ScreenRect& usable);

struct FirstWindow {
    static constexpr int MAX_W = 480;
    static constexpr int MAX_H = 852;
    static constexpr int MIN_H = 320;          // smaller than this helps no one: let it overflow
    static constexpr int TITLE_BAR = 40;       // room left above the window for its decorations
    static constexpr int MARGIN = 8;           // kept free above and below
};

}  // namespace tangrelle::sdl
