#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/sdl/FirstWindow.h"

namespace tangrelle::sdl {
namespace {

using F = FirstWindow;

// The first window on the screens players have: it keeps the layout's shape, never grows
// past 480 x 852, and on every screen big enough for the smallest window it fits with its
// title bar and sits in the middle of the usable area.
TEST(FirstWindow, FitsTheUsableAreaWithItsTitleBarAndKeepsTheShape) {
    const struct {
        const char* screen;
        ScreenRect usable;
        ScreenRect expected;   // w == 0: check the rules only
    } cases[] = {
        {"1920x1080, panel below", {0, 0, 1920, 1040}, {720, 114, 480, 852}},
        {"1366x768, taskbar below", {0, 0, 1366, 728}, {494, 48, 378, 672}},
        {"1366x768, top bar", {0, 27, 1366, 741}, {}},
        {"1366x768, no panel", {0, 0, 1366, 768}, {}},
        {"1280x800", {0, 0, 1280, 800}, {}},
        {"1024x768", {0, 0, 1024, 768}, {}},
        {"second screen to the right", {1920, 0, 1280, 1024}, {}},
        {"screen above, negative y", {0, -1080, 1920, 1080}, {}},
        {"exactly big enough", {0, 0, 496, 852 + F::TITLE_BAR + 2 * F::MARGIN}, {8, 48, 480, 852}},
        {"narrow portrait", {0, 0, 400, 1200}, {8, 279, 384, 681}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const ScreenRect r = firstWindowRect(c.usable);
        if (c.expected.w != 0) {
            EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        EXPECT_LE(r.w, F::MAX_W);
        EXPECT_LE(r.h, F::MAX_H);
        // The shape of 480 x 852, to a point.
        EXPECT_LE(std::abs(r.w * F::MAX_H - r.h * F::MAX_W), F::MAX_H);
        // Inside, title bar included.
        EXPECT_GE(r.x, c.usable.x);
        EXPECT_LE(r.x + r.w, c.usable.x + c.usable.w);
        EXPECT_GE(r.y - F::TITLE_BAR, c.usable.y);
        EXPECT_LE(r.y + r.h, c.usable.y + c.usable.h);
        // Centred: the free room left and right, and above the title bar and below, match.
        EXPECT_LE(std::abs((r.x - c.usable.x) - (c.usable.x + c.usable.w - r.x - r.w)), 1);
        EXPECT_LE(std::abs((r.y - F::TITLE_BAR - c.usable.y) - (c.usable.y + c.usable.h - r.y - r.h)), 1);
        // As large as allowed: one side touches its limit.
        EXPECT_TRUE(r.h == F::MAX_H || r.h >= c.usable.h - F::TITLE_BAR - 2 * F::MARGIN - 2 ||
                    r.w >= c.usable.w - 2 * F::MARGIN - 1);
    }
}

TEST(FirstWindow, UnknownOrTinyAreasStillGiveAUsableWindow) {
    EXPECT_EQ(firstWindowRect({0, 0, 0, 0}), (ScreenRect{0, 0, F::MAX_W, F::MAX_H}));
    EXPECT_EQ(firstWindowRect({10, 20, -5, 700}), (ScreenRect{10, 20, F::MAX_W, F::MAX_H}));
    // Below the smallest useful window it overflows rather than shrink to nothing.
    const ScreenRect tiny = firstWindowRect({0, 0, 320, 240});
    EXPECT_EQ(tiny.h, F::MIN_H);
    EXPECT_EQ(tiny.w, F::MIN_H * F::MAX_W / F::MAX_H);
}

}  // namespace
}  // namespace tangrelle::sdl
