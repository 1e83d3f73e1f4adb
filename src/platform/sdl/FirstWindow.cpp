#include "platform/sdl/FirstWindow.h"

#include <algorithm>

namespace tangrelle::sdl {

ScreenRect firstWindowRect(const ScreenRect& usable) {
    using F = FirstWindow;
    ScreenRect r{usable.x, usable.y, F::MAX_W, F::MAX_H};
    if (usable.w <= 0 || usable.h <= 0) return r;
    const int roomH = usable.h - F::TITLE_BAR - 2 * F::MARGIN;
    const int roomW = usable.w - 2 * F::MARGIN;
    // Height first, then the width that keeps the shape; a narrow area shrinks both again.
    int h = std::clamp(roomH, F::MIN_H, F::MAX_H);
    int w = h * F::MAX_W / F::MAX_H;
    if (w > roomW && roomW > 0) {
        w = std::max(roomW, F::MIN_H * F::MAX_W / F::MAX_H);
        h = w * F::MAX_H / F::MAX_W;
    }
    r.w = w;
    r.h = h;
    r.x = usable.x + (usable.w - w) / 2;
    // The title bar and the window together are centred in the area.
    r.y = usable.y + F::TITLE_BAR + (usable.h - F::TITLE_BAR - h) / 2;
    return r;
}

}  // namespace tangrelle::sdl
