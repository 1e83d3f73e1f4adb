#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Triggers.h"

namespace tangrelle {
namespace {

struct TriggerFixture : ::testing::Test {
    Node root;
    TriggerWorld world;
    std::vector<std::string> events;
    Node* panel = nullptr;
    TriggerWorld::TriggerId id;

    void SetUp() override {
        panel = root.addChild("panel");
        id = world.addTrigger(
            *panel, {20, 20}, [this](Node& c) { events.push_back("enter " + c.name); },
            [this](Node& c) { events.push_back("exit " + c.name); });
    }
    Node* cell(const std::string& name, Vec2 pos) {
        Node* c = root.addChild(name);
        c->position = pos;
        world.addCollider(*c, {100, 100});
        return c;
    }
};

// The dragged panel stores the last entered cell and clears it only when that cell is left:
// the world must report exactly these transitions for that to hold.
TEST_F(TriggerFixture, OverlapOfTwoCellsEntersAndLeavesEachSeparately) {
    cell("A", {0, 0});
    cell("B", {100, 0});
    panel->position = {0, 0};
    world.update();
    EXPECT_EQ(events, (std::vector<std::string>{"enter A"}));
    panel->position = {50, 0};  // on the shared edge: over both, B entered last
    world.update();
    EXPECT_EQ(events, (std::vector<std::string>{"enter A", "enter B"}));
    panel->position = {30, 0};  // leaves B, still over A
    world.update();
    EXPECT_EQ(events.back(), "exit B");

    events.clear();
    panel->position = {50, 0};
    world.update();
    panel->position = {70, 0};  // leaves A while still over B
    world.update();
    EXPECT_EQ(events, (std::vector<std::string>{"enter B", "exit A"}));
}

TEST_F(TriggerFixture, ExitsComeBeforeEntersInColliderOrder) {
    cell("0", {0, 0});
    cell("1", {0, 100});
    cell("2", {300, 0});
    cell("3", {300, 100});
    panel->position = {0, 50};  // over 0 and 1
    world.update();
    events.clear();
    panel->position = {300, 50};  // jump: over 2 and 3
    world.update();
    EXPECT_EQ(events, (std::vector<std::string>{"exit 0", "exit 1", "enter 2", "enter 3"}));
}

TEST_F(TriggerFixture, DisabledOrHiddenParticipantsGiveExits) {
    Node* a = cell("A", {0, 0});
    world.update();
    world.setTriggerEnabled(id, false);
    EXPECT_FALSE(world.triggerEnabled(id));
    world.update();
    world.update();
    world.setTriggerEnabled(id, true);
    world.update();
    a->active = false;  // a covered cell hides its collider
    world.update();
    panel->active = false;
    a->active = true;
    world.update();  // hidden trigger: no enter
    EXPECT_EQ(events, (std::vector<std::string>{"enter A", "exit A", "enter A", "exit A"}));
    EXPECT_FALSE(world.triggerEnabled(TriggerWorld::TriggerId{}));
}

TEST_F(TriggerFixture, BoxesFollowWorldScaleAndTouchingEdgesDoNotCount) {
    cell("A", {0, 0});
    panel->position = {60, 0};  // 10 + 50 = 60: edges touch only, on A's right side
    world.update();
    EXPECT_TRUE(events.empty());
    root.scale = {2, 2};  // boxes and distances double alike: still only touching
    world.update();
    EXPECT_TRUE(events.empty());
    panel->position = {59, 0};
    world.update();
    EXPECT_EQ(events, (std::vector<std::string>{"enter A"}));
}

// Colliders 120 apart with reaches of 10 + 50 = 60 tile the line: every trigger position is
// over exactly one of them, also where two meet, and also under a scale that float rounding
// does not keep exact.
TEST_F(TriggerFixture, CollidersThatMeetLeaveNoGapAndNoOverlap) {
    TriggerWorld grid;
    std::vector<bool> inside(16, false);
    for (int i = 0; i < 16; ++i) {
        Node* c = root.addChild(std::to_string(i));
        c->position = {120.0f * static_cast<float>(i % 4), 120.0f * static_cast<float>(i / 4)};
        grid.addCollider(*c, {100, 100});
    }
    grid.addTrigger(
        *panel, {20, 20}, [&](Node& c) { inside[std::stoul(c.name)] = true; },
        [&](Node& c) { inside[std::stoul(c.name)] = false; });
    for (float scale : {1.0f, 1.24f}) {
        root.scale = {scale, scale};
        for (float x = -59.5f; x < 420.0f; x += 2.5f) {      // every 2.5 units, meeting lines too
            for (float y : {-60.0f, -30.0f, 0.0f, 60.0f, 61.25f, 180.0f, 300.0f, 419.0f}) {
                panel->position = {x, y};
                grid.update();
                const int count = static_cast<int>(std::count(inside.begin(), inside.end(), true));
                ASSERT_EQ(count, 1) << "scale " << scale << " at " << x << ", " << y;
            }
        }
    }
    panel->position = {420.5f, 0};  // beyond the last collider's right edge
    grid.update();
    EXPECT_EQ(std::count(inside.begin(), inside.end(), true), 0);
}

TEST_F(TriggerFixture, ClearFromCallbackStopsDelivery) {
    cell("A", {0, 0});
    cell("B", {0, 0});
    world.addTrigger(*panel, {20, 20}, [this](Node&) { world.clear(); }, {});
    world.update();
    // Enters run trigger by trigger: the first trigger's two, then the second clears the
    // world on its first and nothing more is delivered.
    EXPECT_EQ(events, (std::vector<std::string>{"enter A", "enter B"}));
    events.clear();
    world.update();
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tangrelle
