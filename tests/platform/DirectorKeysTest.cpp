// Keys through the director: delivered to the screen in their place among the pointer
// events, each followed by an overlap check; a full-window placeholder on the overlay (a
// simulated ad) takes them instead, and Enter, Space or Esc press its close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/SimulatedAds.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

using doubles::TestGame;

class KeyScreen : public Screen {
public:
    // The button covers the origin, where the tests press. The sensor starts at x -500 and the
    // cell stands at x 300, so their 10 by 10 areas meet only after a Right key has moved the
    // sensor.
    KeyScreen(Services& s, const Viewport& v, std::vector<std::string>& trace) : Screen(s, v), trace_(trace) {
        Node* button = root().addChild("button");
        button->size = {100, 100};
        button->onPointer = [this](Node&, const PointerEvent& e) {
            if (e.phase == PointerPhase::Press) trace_.push_back("press");
            if (e.phase == PointerPhase::Release) trace_.push_back("release");
            return true;
        };
        // A key moves the sensor onto the cell: the overlap is seen before the next event.
        sensor_ = root().addChild("sensor");
        sensor_->position = {-500, 0};
        triggers().addTrigger(*sensor_, {10, 10}, [this](Node&) { trace_.push_back("enter"); },
                              [this](Node&) { trace_.push_back("exit"); });
        Node* cell = root().addChild("cell");
        cell->position = {300, 0};
        triggers().addCollider(*cell, {10, 10});
    }
    // The entry is written before the sensor moves, so an "enter" or "exit" caused by the move
    // comes after its own key in the trace.
    void onKey(const KeyPress& key) override {
        trace_.push_back(std::string("key ") + (key.key == Key::Right ? "right" : key.key == Key::Left ? "left" : "other") +
                         (key.shift ? " shift" : "") + (key.ctrl ? " ctrl" : ""));
        if (key.key == Key::Right) sensor_->position = {300, 0};
        if (key.key == Key::Left) sensor_->position = {-500, 0};
    }
    void onPointerUsed() override { trace_.push_back("pointer used"); }
    void update(float) override { trace_.push_back("update"); }

private:
    std::vector<std::string>& trace_;
    Node* sensor_;
};

// Members go in reverse order, so trace is destroyed before game. KeyScreen holds a reference to
// it and must not write to it from a destructor.
struct DirectorKeys : ::testing::Test {
    TestGame game;
    std::vector<std::string> trace;
    void SetUp() override {
        game.director.registerScene("Keys", [this](Services& s, const Viewport& v) {
            return std::make_unique<KeyScreen>(s, v, trace);
        });
        game.start("Keys");
        trace.clear();
    }
};

TEST_F(DirectorKeys, KeysAndPointerEventsArriveInOrderEachFollowedByAnOverlapCheck) {
    const Vec2 centre = game.toPixel({0, 0});
    // The second field is ctrl and the third is shift: {Right, false, true} is traced as "key
    // right shift".
    game.director.queueKey({Key::Right, false, true});
    game.director.queuePointer(PointerPhase::Press, centre);
    game.director.queueKey({Key::Left, true, false});
    game.director.queuePointer(PointerPhase::Release, centre);
    game.director.queueKey({Key::Other});
    game.tick();
    // All five events are handled in one frame, before its single update. "enter" stands before
    // the press and "exit" before the release, so overlaps are not left to the end of the queue.
    // "pointer used" comes with the press and not with the release.
    EXPECT_EQ(trace, (std::vector<std::string>{"key right shift", "enter", "pointer used", "press", "key left ctrl",
                                               "exit", "release", "key other", "update"}));
}

TEST_F(DirectorKeys, KeysWaitWhileTheWindowIsSideways) {
    // 2532 x 1170 pixels at 3 pixels per point make 844 x 390 points, wider than high.
    Viewport phoneOnItsSide{844.0f * 3.0f, 390.0f * 3.0f};
    phoneOnItsSide.pixelsPerPoint = 3.0f;
    game.director.setViewport(phoneOnItsSide);
    game.tick();
    ASSERT_TRUE(game.director.paused());
    trace.clear();
    game.director.queueKey({Key::Right});
    game.tick();
    // An empty trace means that the paused screen gets no update either.
    EXPECT_EQ(trace, std::vector<std::string>{});
}

struct CoveredByAnAd : DirectorKeys {
    std::unique_ptr<SimulatedAds> ads;
    std::unique_ptr<Services> services;
    std::unique_ptr<Interstitial> interstitial;
    int closed = 0;
    // The order matters: ads comes first because services refers to it, and the services are set
    // before the base SetUp starts the scene, so that KeyScreen is built with them.
    void SetUp() override {
        ads = std::make_unique<SimulatedAds>(AdsMode::Simulated, game.director.overlay(), game.log, false);
        services = std::make_unique<Services>(Services{game.store, game.random, game.log, game.audio, game.system,
                                                       *ads, game.share, game.keyboard, game.time, game.capture,
                                                       game.director, game.codes});
        game.director.setServices(*services);
        DirectorKeys::SetUp();
        interstitial = ads->makeInterstitial("unit");
        interstitial->onClosed = [this] { ++closed; };
        interstitial->load();
        game.runFor(SimulatedAds::LOAD_DELAY + 0.1f);
        interstitial->show();
        game.tick();
        trace.clear();
    }
    // game belongs to the base fixture and would outlive ads and services, so the director is
    // stopped while both still exist. The interstitial goes before the ads that made it.
    void TearDown() override {
        game.director.stop();
        interstitial.reset();
        ads.reset();
    }
};

TEST_F(CoveredByAnAd, OnlyEnterSpaceOrEscReachItAndTheyPressItsCloseButton) {
    for (Key k : {Key::Right, Key::Digit1, Key::Tab, Key::R}) game.pressKey(k);
    EXPECT_EQ(closed, 0);
    // Each pressKey runs one frame, so four keys give four updates: the covered screen goes on
    // running and only loses its keys.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update"), 4);
    // rfind from position 0 can match only at the start of the text, so this counts the entries
    // that begin with "key".
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& t) { return t.rfind("key", 0) == 0; }), 0);
    for (Key k : {Key::Enter, Key::Space, Key::Escape}) {
        SCOPED_TRACE(static_cast<int>(k));
        closed = 0;
        // On the first pass the placeholder from SetUp is still open, since closed was 0 above.
        // Even then one key press must give one onClosed and leave no "interstitial" node.
        interstitial->load();
        game.runFor(SimulatedAds::LOAD_DELAY + 0.1f);
        interstitial->show();
        game.tick();
        game.pressKey(k);
        game.tick();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(game.director.overlay().find("interstitial"), nullptr);
    }
    // With the cover gone the screen has the keys again.
    trace.clear();
    game.pressKey(Key::Right);
    EXPECT_EQ(trace.front(), "key right");
}

}  // namespace
}  // namespace tangrelle
