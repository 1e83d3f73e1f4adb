/*
 * Checks which node gets a press and which gets the rest of the gesture. A press goes to the
 * topmost active node with a handler under the point and climbs to its ancestors until one accepts
 * it and becomes the owner. Drags and the release start at the owner wherever the finger is, and
 * an ancestor that receives a refused drag may take the gesture over. The tests build small trees
 * in the fixture, turn layout points into pixels with px, and compare the logged calls and
 * pressedNode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputDispatcher.h"

namespace tangrelle {
namespace {

// A 640 x 1136 viewport maps layout (x, y) to pixel (x + 320, y + 568).
Vec2 px(Vec2 layout) { return {layout.x + 320.0f, layout.y + 568.0f}; }

const char* phaseName(PointerPhase p) {
    switch (p) {
        case PointerPhase::Press: return "press";
        case PointerPhase::Drag: return "drag";
        case PointerPhase::Release: return "release";
        case PointerPhase::Cancel: return "cancel";
    }
    return "?";
}

struct Fixture : ::testing::Test {
    Node root{"root"};
    Viewport viewport;
    InputDispatcher input;
    std::vector<std::string> log;

    // A handler that records "<name>:<phase>" and answers `handles` for the given phases.
    void listen(Node* n, bool handlesPress, bool handlesDrag = true, bool handlesRelease = true) {
        // The flags are captured by value because the parameters are gone when the handler runs.
        // Calling listen again on a node replaces its answers.
        n->onPointer = [this, handlesPress, handlesDrag, handlesRelease](Node& self,
                                                                        const PointerEvent& e) {
            log.push_back(self.name + ":" + phaseName(e.phase));
            switch (e.phase) {
                case PointerPhase::Press: return handlesPress;
                case PointerPhase::Drag: return handlesDrag;
                case PointerPhase::Release: return handlesRelease;
                case PointerPhase::Cancel: return true;
            }
            return false;
        };
    }
    // position is the centre of the box: 100 x 100 at (20, 0) covers x from -30 to 70. Children
    // added later lie on top of earlier siblings.
    Node* box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
        Node* n = parent->addChild(name);
        n->position = pos;
        n->size = size;
        return n;
    }
};

TEST_F(Fixture, PressGoesToTopmostAndReleaseToOwnerAnywhere) {
    Node* under = box(&root, "under", {0, 0}, {100, 100});
    Node* over = box(&root, "over", {20, 0}, {100, 100});
    Node* plain = box(&root, "plain", {20, 0}, {100, 100});  // no handler: not a target
    (void)plain;
    listen(under, true);
    listen(over, true);

    // x 30 lies in all three boxes; plain is on top but is passed over, which leaves over as the
    // target.
    input.press(root, viewport, px({30, 0}));
    EXPECT_EQ(input.pressedNode(), over);
    input.drag(root, viewport, px({500, 500}));      // far outside: still the owner's
    input.release(root, viewport, px({-300, -500}));
    EXPECT_EQ(log, (std::vector<std::string>{"over:press", "over:drag", "over:release"}));
    EXPECT_EQ(input.pressedNode(), nullptr);

    log.clear();
    input.press(root, viewport, px({-40, 0}));  // only `under` is there
    EXPECT_EQ(input.pressedNode(), under);
    // A new press while that gesture is open (its release was lost) cancels it first.
    input.press(root, viewport, px({400, 0}));  // nothing there: no gesture
    EXPECT_EQ(input.pressedNode(), nullptr);
    // No gesture is open any more, so this release reaches nobody.
    input.release(root, viewport, px({400, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"under:press", "under:cancel"}));
}

TEST_F(Fixture, UnhandledEventsBubbleToAncestors) {
    Node* list = box(&root, "list", {0, 0}, {400, 400});
    // The empty box of middle does not keep touches from row: an ancestor's box limits its
    // children only when it clips them.
    Node* middle = box(list, "middle", {0, 0}, {0, 0});  // no handler, no box
    Node* row = box(middle, "row", {0, 0}, {100, 50});
    listen(list, true);
    listen(row, false, false, true);  // refuses press and drags

    input.press(root, viewport, px({0, 0}));
    EXPECT_EQ(input.pressedNode(), list);  // the first ancestor that accepted owns it
    input.release(root, viewport, px({0, 0}));
    log.clear();

    // Now row owns the gesture but refuses the drag. That one event goes on to list without
    // changing the owner, so the release comes back to row.
    listen(row, true, false, true);
    input.press(root, viewport, px({0, 0}));
    EXPECT_EQ(input.pressedNode(), row);
    input.drag(root, viewport, px({0, 5}));
    input.release(root, viewport, px({0, 5}));
    EXPECT_EQ(log, (std::vector<std::string>{"row:press", "row:drag", "list:drag", "row:release"}));
}

TEST_F(Fixture, AncestorTakesOverDragAndOwnerGetsCancel) {
    Node* list = box(&root, "list", {0, 0}, {400, 400});
    Node* row = box(list, "row", {0, 0}, {100, 50});
    listen(row, true, false, true);
    list->onPointer = [this](Node& self, const PointerEvent& e) {
        log.push_back(self.name + ":" + phaseName(e.phase));
        // takeOver can be set even through the const event. list sets it again on its second drag,
        // but it is the owner by then and no second cancel follows.
        if (e.phase == PointerPhase::Drag) e.takeOver = true;
        return true;
    };
    input.press(root, viewport, px({0, 0}));
    input.drag(root, viewport, px({0, 20}));
    EXPECT_EQ(input.pressedNode(), list);
    input.drag(root, viewport, px({0, 40}));
    input.release(root, viewport, px({0, 40}));
    EXPECT_EQ(log, (std::vector<std::string>{"row:press", "row:drag", "list:drag", "row:cancel",
                                             "list:drag", "list:release"}));
}

TEST_F(Fixture, InactiveOrDestroyedNodesTakeNothing) {
    Node* group = box(&root, "group", {0, 0}, {0, 0});
    Node* button = box(group, "button", {0, 0}, {100, 100});
    Node* back = box(&root, "back", {0, 0}, {0, 0});
    (void)back;
    listen(button, true);

    group->active = false;
    input.press(root, viewport, px({0, 0}));
    EXPECT_EQ(input.pressedNode(), nullptr);
    EXPECT_TRUE(log.empty());

    group->active = true;
    input.press(root, viewport, px({0, 0}));
    group->active = false;  // hidden mid-gesture
    // While the owner is hidden, its drag and release are dropped and no cancel is sent either, so
    // the log keeps only the press.
    input.drag(root, viewport, px({0, 1}));
    input.release(root, viewport, px({0, 1}));
    EXPECT_EQ(log, (std::vector<std::string>{"button:press"}));

    group->active = true;
    log.clear();
    input.press(root, viewport, px({0, 0}));
    // detach returns the owning pointer, and dropping it here deletes group and button at once.
    // The dispatcher has to notice that its owner is gone without reading it, and button must not
    // be used below either.
    group->detach();  // destroyed mid-gesture: must not be touched again
    input.drag(root, viewport, px({0, 1}));
    input.release(root, viewport, px({0, 1}));
    EXPECT_EQ(log, (std::vector<std::string>{"button:press"}));
}

TEST_F(Fixture, FullScreenCoverOnTopTakesEveryTouch) {
    Node* button = box(&root, "button", {0, 0}, {100, 100});
    listen(button, true);
    Node* cover = box(&root, "cover", {0, 0}, {640, 1136});
    cover->onPointer = [](Node&, const PointerEvent&) { return true; };
    // The cover spans x -320 to 320 and y -568 to 568, so the last two points lie near opposite
    // corners. Its handler writes no log, so an empty log means that button was not called.
    for (Vec2 p : {Vec2{0, 0}, Vec2{-310, 560}, Vec2{300, -560}}) {
        input.press(root, viewport, px(p));
        EXPECT_EQ(input.pressedNode(), cover);
        input.release(root, viewport, px(p));
    }
    EXPECT_TRUE(log.empty());
    cover->active = false;
    input.press(root, viewport, px({0, 0}));
    EXPECT_EQ(input.pressedNode(), button);
}

TEST_F(Fixture, ClippedPartsOfAChildTakeNoTouch) {
    Node* clip = box(&root, "clip", {0, 0}, {100, 100});
    clip->clipChildren = true;
    // row covers y 30 to 90 and the clip box ends at 50: y 40 lies in both, y 80 only in the part
    // cut off.
    Node* row = box(clip, "row", {0, 60}, {100, 60});  // half outside the clip box
    listen(row, true);
    input.press(root, viewport, px({0, 40}));
    EXPECT_EQ(input.pressedNode(), row);
    input.press(root, viewport, px({0, 80}));
    EXPECT_EQ(input.pressedNode(), nullptr);
}

TEST_F(Fixture, HandlerThatRemovesItsOwnNodeIsSafe) {
    Node* group = box(&root, "group", {0, 0}, {200, 200});
    Node* button = box(group, "button", {0, 0}, {100, 100});
    listen(group, true);
    button->onPointer = [](Node& self, const PointerEvent&) {
        // The returned owner is dropped, so group and button are deleted while the button's
        // handler is still running. From here on the handler may not touch self, and the
        // dispatcher may not call group although the press was refused.
        self.parent()->detach();  // takes the button and its parent with it
        return false;             // would bubble to the parent, which is gone
    };
    input.press(root, viewport, px({0, 0}));
    EXPECT_EQ(input.pressedNode(), nullptr);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tangrelle
