#include "RenderRig.h"

namespace tangrelle::rendertest {
namespace {

// F11 through the event path, there and back: after each change the layout is fitted to what
// the renderer really draws on, and back in the window it has the window's old size again.
TEST(Fullscreen, LayoutFollowsTheRealOutputAfterEachToggle) {
    RenderRig rig(480, 852);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture([](Node& root) {
        Node* bg = root.addChild("background");
        bg->picture = "ui/white";
        bg->size = {640, 1136};
    });
    const sdl::RgbaImage windowed = rig.show();
    ASSERT_EQ(windowed.width, 480);

    auto expectFitted = [&](const char* when) {
        const sdl::RgbaImage drawn = rig.show();
        const Viewport v = rig.director.viewport();
        EXPECT_EQ(static_cast<int>(v.pixelWidth), drawn.width) << when;
        EXPECT_EQ(static_cast<int>(v.pixelHeight), drawn.height) << when;
        return drawn;
    };
    rig.frontEnd->simulateKey(Key::F11);
    const sdl::RgbaImage full = expectFitted("fullscreen");
    EXPECT_NE(full.width, windowed.width);   // the dummy screen is wider than the window
    rig.frontEnd->simulateKey(Key::F11);
    const sdl::RgbaImage back = expectFitted("windowed again");
    EXPECT_EQ(back.width, windowed.width);
    EXPECT_EQ(back.height, windowed.height);
}

}  // namespace
}  // namespace tangrelle::rendertest
