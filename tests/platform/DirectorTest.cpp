/*
 * Checks the order in which the director runs a frame: pointer events, wheel, update, routines,
 * tweens, a last overlap check and then a requested scene switch. Small screens write each step
 * into a trace owned by the fixture, and the tests compare it with the expected list. Other cases
 * cover how gestures pass between screen and overlay, what happens to a gesture or a routine when
 * its screen goes, and a switch to an unknown scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Director.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

using doubles::TestGame;

// A screen that writes every phase of its frames into a shared trace.
class TraceScreen : public Screen {
public:
    // The sensor lies at the origin and the cell at x 500, so nothing overlaps until a test moves
    // one of them. The empty second callback leaves the end of an overlap out of the trace.
    TraceScreen(Services& s, const Viewport& v, std::vector<std::string>& trace, std::string name)
        : Screen(s, v), trace_(trace), name_(std::move(name)) {
        trace_.push_back(name_ + " built");
        Node* button = root().addChild("button");
        button->size = {100, 100};
        button->onPointer = [this](Node&, const PointerEvent& e) {
            // Every phase other than Press is written as "pointer", so drag, release and cancel
            // look alike in the trace.
            trace_.push_back(name_ + (e.phase == PointerPhase::Press ? " press" : " pointer"));
            return true;
        };
        Node* sensor = root().addChild("sensor");
        sensor->size = {10, 10};
        triggers().addTrigger(*sensor, {10, 10},
                              [this](Node&) { trace_.push_back(name_ + " trigger"); }, {});
        cell_ = root().addChild("cell");
        cell_->position = {500, 0};
        triggers().addCollider(*cell_, {10, 10});
    }
    ~TraceScreen() override { trace_.push_back(name_ + " destroyed"); }
    void open() override {
        trace_.push_back(name_ + " open");
        routines().start(routine());
    }
    void update(float) override {
        trace_.push_back(name_ + " update");
        if (moveCellInUpdate) cell_->position = {0, 0};
        if (!switchTo.empty()) {
            // The screen must survive this call, because switchTo is cleared after it; the switch
            // itself waits for the end of the frame. Clearing makes the request a single one.
            services().scenes.switchScene(switchTo);
            switchTo.clear();
        }
    }
    void onWheel(float dy) override { trace_.push_back(name_ + " wheel " + std::to_string(int(dy))); }
    Routine routine() {
        while (true) {
            // Waiting before the first entry keeps the routine out of a screen's first frame,
            // which is why B shows only "B update" after the switch.
            co_await nextFrame();
            trace_.push_back(name_ + " routine");
            // Each pass makes a new sequence with one callback, so from then on every frame has
            // one routine entry and one tween entry, the latter from the pass before.
            tweens().sequence()->callback([this] { trace_.push_back(name_ + " tween"); });
        }
    }
    bool moveCellInUpdate = false;
    std::string switchTo;

private:
    std::vector<std::string>& trace_;
    std::string name_;
    Node* cell_;
};

struct DirectorFixture : ::testing::Test {
    std::vector<std::string> trace;  // outlives the game: screens write to it as they go
    TestGame game;
    void SetUp() override {
        for (const char* name : {"A", "B"}) {
            game.director.registerScene(name, [this, name](Services& s, const Viewport& v) {
                return std::make_unique<TraceScreen>(s, v, trace, name);
            });
        }
    }
    // Use it only while a TraceScreen is current, and call it again after a switch, since the old
    // reference then points to a destroyed screen.
    TraceScreen& screen() { return game.screenAs<TraceScreen>(); }
};

TEST_F(DirectorFixture, TickRunsPhasesInOrder) {
    game.start("A");
    EXPECT_EQ(trace, (std::vector<std::string>{"A built", "A open"}));
    game.tick(2);  // the routine has run once and made a tween
    trace.clear();
    game.director.queuePointer(PointerPhase::Press, game.toPixel({0, 0}));
    game.director.queueWheel(1);
    // Two wheel events queued for one frame reach the screen as one call with their sum, 1 + 2 =
    // 3.
    game.director.queueWheel(2);
    // update puts the cell on the sensor at the origin. As "A trigger" comes last in the trace,
    // the closing overlap check runs after the tweens.
    screen().moveCellInUpdate = true;
    game.tick();
    // The tween made by the routine in the previous frame plays in this one; the one made
    // in this frame waits for the next.
    EXPECT_EQ(trace, (std::vector<std::string>{"A press", "A wheel 3", "A update", "A routine",
                                               "A tween", "A trigger"}));
}

TEST_F(DirectorFixture, TriggersAreCheckedAfterEachPointerEvent) {
    game.start("A");
    game.tick(2);
    Node* sensor = game.screen().root().find("sensor");
    game.screen().root().find("button")->onPointer = [&](Node&, const PointerEvent&) {
        sensor->position = {500, 0};  // the handler moves the sensor onto the cell
        trace.push_back("handler");
        return true;
    };
    trace.clear();
    game.director.queuePointer(PointerPhase::Press, game.toPixel({0, 0}));
    game.director.queuePointer(PointerPhase::Release, game.toPixel({0, 0}));
    game.tick();
    // The trigger stands between the two handlers, so it was seen before the release was handled.
    // The second handler sets the same position again, which is no new overlap.
    EXPECT_EQ(trace, (std::vector<std::string>{"handler", "A trigger", "handler", "A update",
                                               "A routine", "A tween"}));
}

TEST_F(DirectorFixture, SwitchHappensAtTheEndOfTheFrame) {
    game.start("A");
    game.tick();
    game.press({0, 0});  // a gesture in progress on A
    trace.clear();
    screen().switchTo = "B";
    game.tick();
    // The old screen finishes its whole frame and is destroyed before the new one is built, so two
    // screens never exist side by side here.
    EXPECT_EQ(trace, (std::vector<std::string>{"A update", "A routine", "A tween",
                                               "A destroyed", "B built", "B open"}));
    EXPECT_EQ(game.director.sceneName(), "B");
    EXPECT_EQ(game.ads.clears, 2);  // once for the first screen, once for this switch
    trace.clear();
    game.release({0, 0});  // the old gesture is forgotten: B's button gets no release
    EXPECT_EQ(trace, (std::vector<std::string>{"B update"}));
}

// A routine frame whose local object reaches into the derived screen when it goes.
class GuardedScreen : public Screen {
public:
    GuardedScreen(Services& s, const Viewport& v, std::vector<std::string>& trace)
        : Screen(s, v), trace_(trace) {}
    void open() override { routines().start(hold()); }
    // The guard lives in the routine's frame, and hold() never returns, so its destructor runs
    // only when that frame is destroyed. It reads label_, which must still exist then: ending the
    // routines in the Screen base destructor would be too late.
    struct Guard {
        GuardedScreen* screen;
        ~Guard() { screen->trace_.push_back(screen->label_ + " guard gone"); }
    };
    Routine hold() {
        Guard guard{this};
        while (true) co_await nextFrame();
    }

private:
    std::vector<std::string>& trace_;
    std::string label_ = "guarded";  // destroyed before the Screen base
};

TEST_F(DirectorFixture, RoutinesEndWhileTheWholeScreenStillExists) {
    game.director.registerScene("G", [this](Services& s, const Viewport& v) {
        return std::make_unique<GuardedScreen>(s, v, trace);
    });
    game.start("G");
    // These frames let the routine get into its loop, so that the guard exists before the switch.
    game.tick(3);
    game.director.switchScene("A");
    game.tick();
    ASSERT_FALSE(trace.empty());
    // The guard's entry must come even before "A built".
    EXPECT_EQ(trace.front(), "guarded guard gone");
}

TEST_F(DirectorFixture, UnknownSceneKeepsTheCurrentScreen) {
    game.start("A");
    screen().switchTo = "Nowhere";
    game.tick();
    EXPECT_EQ(game.director.sceneName(), "A");
    EXPECT_TRUE(game.log.contains("Unknown scene: Nowhere"));
}

TEST_F(DirectorFixture, OverlayTakesThePressFirstAndKeepsTheGesture) {
    game.start("A");
    Node* cover = game.director.overlay().addChild("cover");
    cover->size = {200, 200};
    cover->position = {0, 0};
    std::vector<std::string> overlayEvents;
    cover->onPointer = [&](Node&, const PointerEvent& e) {
        overlayEvents.push_back(e.phase == PointerPhase::Press ? "press" : "other");
        return true;
    };
    // An inactive cover lets the press through to the button of the screen below.
    cover->active = false;
    game.press({0, 0});  // a gesture on the screen whose release never comes
    cover->active = true;
    trace.clear();
    game.press({0, 0});
    EXPECT_EQ(trace.front(), "A pointer");  // the screen's open gesture was cancelled
    trace.clear();
    // The cover reaches only 100 from the origin, so y 300 is outside it. The drag and the release
    // still go to the cover because it took the press.
    game.drag({0, 300});
    game.release({0, 300});
    EXPECT_EQ(overlayEvents, (std::vector<std::string>{"press", "other", "other"}));
    for (const std::string& t : trace) EXPECT_EQ(t.find("pointer"), std::string::npos) << t;
    for (const std::string& t : trace) EXPECT_EQ(t.find("press"), std::string::npos) << t;

    cover->active = false;
    trace.clear();
    game.tap({0, 0});
    EXPECT_EQ(trace.front(), "A press");
}

}  // namespace
}  // namespace tangrelle
