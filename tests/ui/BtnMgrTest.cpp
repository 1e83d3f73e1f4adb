/*
 * Exercises a button by calling the pointer handler that BtnMgr puts on its node, with no Director
 * or hit test between. A press changes the look, and a release restores it and sends the button's
 * name to a controller. Recorder stands in for the controllers and keeps the names it gets; tweens
 * move when run() advances them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Tween.h"
#include "ui/BtnMgr.h"

namespace tangrelle {
namespace {

void run(TweenRunner& t, float seconds) {
    // Runs one frame beyond the whole count, 16 for 0.25 s, so rounding in the summed time does
    // not leave a tween just short of its end.
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) t.advance(1.0f / 60.0f);
}

struct Recorder : ButtonTarget {
    void pushBtn(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

PointerEvent event(PointerPhase phase) {
    PointerEvent e;
    e.phase = phase;
    return e;
}

TEST(PressButton, ShrinksSpringsBackAndCallsOnRelease) {
    TweenRunner tweens;
    Node img;
    img.size = {100, 100};
    BtnMgr b(img, "UNDO", tweens);
    Recorder game, title;
    // Both controllers are set so that the test can tell which one gets the name.
    b.gameMgr = &game;
    b.titleMgr = &title;
    img.onPointer(img, event(PointerPhase::Press));
    EXPECT_FLOAT_EQ(img.scale.x, 0.9f);
    EXPECT_TRUE(game.names.empty());  // acts on release, not press
    EXPECT_TRUE(img.onPointer(img, event(PointerPhase::Drag)));  // drags are swallowed
    img.onPointer(img, event(PointerPhase::Release));
    EXPECT_EQ(game.names, (std::vector<std::string>{"UNDO"}));
    EXPECT_TRUE(title.names.empty());  // the play controller comes first
    run(tweens, 0.25f);
    EXPECT_NEAR(img.scale.x, 1.0f, 1e-3);
}

TEST(PressButton, DisabledDoesNothingAndSwapStyleSwapsPictures) {
    TweenRunner tweens;
    Node img;
    img.picture = "normal";
    // The last argument, 1, selects the style that swaps pictures instead of shrinking.
    BtnMgr b(img, "HINT", tweens, 1);
    b.btnDownSp = "down";
    Recorder title;
    b.titleMgr = &title;
    img.onPointer(img, event(PointerPhase::Press));
    EXPECT_EQ(img.picture, "down");
    img.onPointer(img, event(PointerPhase::Release));
    EXPECT_EQ(img.picture, "normal");
    EXPECT_EQ(title.names.size(), 1u);

    b.setEnable(false);
    EXPECT_FLOAT_EQ(img.color.a, 0.5f);
    img.onPointer(img, event(PointerPhase::Press));
    img.onPointer(img, event(PointerPhase::Release));
    EXPECT_EQ(img.picture, "normal");
    // Still 1 from the enabled click: the disabled press and release added no name.
    EXPECT_EQ(title.names.size(), 1u);

    BtnMgr orphan(*img.addChild("other"), "X", tweens);  // no controller: animates only
    orphan.press();
    orphan.release();
    SUCCEED();
}

}  // namespace
}  // namespace tangrelle
