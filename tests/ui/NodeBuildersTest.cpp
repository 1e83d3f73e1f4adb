#include <gtest/gtest.h>

#include "platform/InputDispatcher.h"
#include "ui/NodeBuilders.h"

namespace tangrelle {
namespace {

// A shown cover takes every touch, also over a button that lies under it and far from the
// middle; once hidden it lets the button have it again.
TEST(TouchCover, TakesTouchesWhileShownOnly) {
    Node root;
    Node* button = ui::image(root, "OK", "button/ok", {100, -200}, {120, 120});
    button->onPointer = [](Node&, const PointerEvent&) { return true; };
    Node* cover = ui::touchCover(root, "fade", {4000, 4000});

    EXPECT_EQ(InputDispatcher::hitTest(root, {100, -200}), cover);
    EXPECT_EQ(InputDispatcher::hitTest(root, {-1900, 1900}), cover);
    PointerEvent press;
    press.phase = PointerPhase::Press;
    EXPECT_TRUE(cover->onPointer(*cover, press));
    cover->active = false;
    EXPECT_EQ(InputDispatcher::hitTest(root, {100, -200}), button);
    EXPECT_EQ(InputDispatcher::hitTest(root, {-1900, 1900}), nullptr);
}

}  // namespace
}  // namespace tangrelle
