/*
 * Runs SimulatedAds on a director stepped by TestGame and checks what a player or a screen would
 * notice: overlay nodes, log lines, swallowed touches and ad events. make() puts the ads among the
 * services, starts a plain screen and records the rewarded video's events. An ad is loaded,
 * becomes ready after LOAD_DELAY, is shown and is closed by a tap on its close button. The tap
 * takes the overlay down, but the events are raised by the pump of a later tick, so tests tick
 * once more before they look for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SimulatedAds.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

using doubles::TestGame;

// A plain screen with one full-screen button underneath the ads' overlay.
class PlainScreen : public Screen {
public:
    // Since the button fills the layout, presses goes up for any touch that gets past the ads, and
    // staying at 0 proves that an overlay swallowed it.
    PlainScreen(Services& s, const Viewport& v) : Screen(s, v) {
        Node* button = root().addChild("button");
        button->size = {640, 1136};
        button->onPointer = [this](Node&, const PointerEvent& e) {
            if (e.phase == PointerPhase::Press) ++presses;
            return true;
        };
    }
    int presses = 0;
};

// Members are destroyed in reverse order: the services, which refer to the ads, go first, then the
// ads, which use the game's overlay and log, and the game last. Keep the game declared on top.
struct AdsFixture : ::testing::Test {
    TestGame game;
    std::unique_ptr<SimulatedAds> ads;
    std::unique_ptr<Services> services;
    std::vector<std::string> events;

    // Can be called again within a test, but only after the screen has been stopped, because it
    // replaces the ads and services that a running screen refers to.
    void make(AdsMode mode, bool japanese = false) {
        ads = std::make_unique<SimulatedAds>(mode, game.director.overlay(), game.log, japanese);
        services = std::make_unique<Services>(Services{game.store, game.random, game.log,
                                                       game.audio, game.system, *ads, game.share,
                                                       game.keyboard, game.time, game.capture,
                                                       game.director, game.codes});
        // Has to come before start(), as the screen's constructor is given the services.
        game.director.setServices(*services);
        game.director.registerScene("Plain", [](Services& s, const Viewport& v) {
            return std::make_unique<PlainScreen>(s, v);
        });
        game.start("Plain");
        // The handlers are set after start() because a screen switch clears the listeners; set any
        // earlier, they could be lost before the test begins.
        RewardedVideo& video = ads->rewardedVideo();
        video.onClosed = [this] { events.push_back("video closed"); };
        video.onRewarded = [this] { events.push_back("rewarded"); };
        video.onFailedToLoad = [this] { events.push_back("video failed"); };
    }
    void TearDown() override {
        game.director.stop();  // the screen goes while its services exist
        ads.reset();
    }
    PlainScreen& screen() { return game.screenAs<PlainScreen>(); }
    Node* overlayNode(const std::string& path) { return game.director.overlay().findPath(path); }
    int lines(const std::string& prefix) {
        int n = 0;
        // rfind() with position 0 can match only at the start of the line, so this counts lines
        // that begin with the prefix.
        for (const auto& l : game.log.lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(AdsFixture, BannerKeepsToTheBottomEdgeAndCoversFillTheWindow) {
    make(AdsMode::Simulated);
    // Called once, before the sizes change. The loop below only gives the director new viewports
    // and ticks, and the ads have to pick up each size from that.
    ads->followViewport(game.director.viewport());
    ads->showBanner("unit");
    auto interstitial = ads->makeInterstitial("unit");
    interstitial->load();
    game.runFor(SimulatedAds::LOAD_DELAY + 0.1f);
    interstitial->show();
    // Covers tall and narrow, small, tablet-like and wider than tall windows, so both ways of
    // fitting the layout into a window come up.
    for (const Vec2 window : {Vec2{1170, 2532}, Vec2{360, 640}, Vec2{820, 1180}, Vec2{1920, 1080}}) {
        game.director.setViewport(Viewport{window.x, window.y});
        game.tick();
        const Viewport& v = game.director.viewport();
        Node* banner = overlayNode("banner");
        ASSERT_NE(banner, nullptr);
        // A node's position is its centre and y grows upwards, so half the height below the centre
        // is the banner's lower edge.
        EXPECT_NEAR(banner->position.y - banner->size.y / 2, v.bottom(), 0.01f) << window.x << "x" << window.y;
        Node* cover = overlayNode("interstitial");
        ASSERT_NE(cover, nullptr);
        EXPECT_GE(cover->size.x, v.windowSize().x);
        EXPECT_GE(cover->size.y, v.windowSize().y);
    }
}

TEST_F(AdsFixture, BannerAppearsAfterTheLoadDelayAtTheBottom) {
    make(AdsMode::Simulated);
    ads->showBanner("unit");
    ads->showBanner("unit");  // a second request changes nothing
    // Looks 0.1 s before the delay ends and again 0.1 s after it, so the banner can come neither
    // early nor much too late.
    game.runFor(SimulatedAds::LOAD_DELAY - 0.1f);
    EXPECT_EQ(overlayNode("banner"), nullptr);
    game.runFor(0.2f);
    Node* banner = overlayNode("banner");
    ASSERT_NE(banner, nullptr);
    // The lower edge of a layout 1136 high is at -568; half the banner's height of 100 above it
    // gives -518.
    EXPECT_EQ(banner->position, (Vec2{0, -518}));
    EXPECT_EQ(banner->size, (Vec2{640, 100}));
    EXPECT_EQ(banner->find("label")->text->value, "Ad banner (simulated)");
    EXPECT_FALSE(ads->overlayShown());  // a banner is not a full-screen overlay
    EXPECT_EQ(lines("Ads: showing banner"), 1);
    // The banner survives a screen switch: it lives on the director's overlay.
    game.director.switchScene("Plain");
    game.tick();
    EXPECT_NE(overlayNode("banner"), nullptr);
}

TEST_F(AdsFixture, InterstitialLoadsShowsTakesTouchesAndClosesThroughPump) {
    make(AdsMode::Simulated);
    auto interstitial = ads->makeInterstitial("inter");
    int closed = 0;
    interstitial->onClosed = [&] { ++closed; };
    interstitial->show();  // not loaded yet: nothing
    EXPECT_FALSE(ads->overlayShown());
    interstitial->load();
    // Exactly the delay, with no margin: the ad must be ready in the frame that completes it.
    game.runFor(SimulatedAds::LOAD_DELAY);
    ASSERT_TRUE(interstitial->isLoaded());
    interstitial->show();
    EXPECT_FALSE(interstitial->isLoaded());  // a shown ad is used up
    EXPECT_TRUE(ads->overlayShown());
    EXPECT_EQ(overlayNode("interstitial/card/label")->text->value, "Advertisement (simulated)");
    EXPECT_EQ(lines("Ads: showing interstitial"), 1);

    game.tap({200, 300});  // anywhere but the close button: swallowed
    EXPECT_EQ(screen().presses, 0);
    EXPECT_TRUE(ads->overlayShown());
    const Node* close = overlayNode("interstitial/close");
    ASSERT_NE(close, nullptr);
    game.press(close->worldPosition());
    game.release(close->worldPosition());  // the release tick's pump ran before the tap
    // The overlay is down as soon as the tap lands, while onClosed still waits. Code that needs to
    // know whether the ad is gone and code that reacts to the event therefore see the close at
    // different times.
    EXPECT_FALSE(ads->overlayShown());
    EXPECT_EQ(closed, 0);                  // events come from the next pump
    game.tick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(overlayNode("interstitial"), nullptr);
    game.tap({200, 300});
    EXPECT_EQ(screen().presses, 1);  // the game takes touches again
}

TEST_F(AdsFixture, RewardedVideoCountsDownThenRewardsAndCloses) {
    make(AdsMode::Simulated);
    RewardedVideo& video = ads->rewardedVideo();
    video.load("rewarded");
    game.runFor(SimulatedAds::LOAD_DELAY);
    ASSERT_TRUE(video.isLoaded());
    video.show();
    ASSERT_NE(overlayNode("rewardedVideo"), nullptr);
    EXPECT_EQ(overlayNode("rewardedVideo/close"), nullptr);  // no way out before the reward
    // The pointer is kept over the frames that follow, so the countdown has to change the text of
    // this node and not build a new one.
    const Node* countdown = overlayNode("rewardedVideo/card/countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text->value, "Reward in 5 s");
    game.runFor(2.0f);
    EXPECT_EQ(countdown->text->value, "Reward in 3 s");
    game.tap({0, 0});
    EXPECT_EQ(screen().presses, 0);
    // With the 2 s above this reaches the full countdown, and only then is there a close button.
    game.runFor(SimulatedAds::REWARD_COUNTDOWN - 2.0f);
    const Node* close = overlayNode("rewardedVideo/close");
    ASSERT_NE(close, nullptr);
    // The end of the countdown raises nothing by itself; the reward is reported after the close.
    EXPECT_TRUE(events.empty());
    game.tap(close->worldPosition());
    game.tick();
    // The reward comes before the close, so a handler for the close can already count on it.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "video closed"}));
    EXPECT_FALSE(ads->overlayShown());
    EXPECT_EQ(lines("Ads: showing rewarded video"), 1);
}

TEST_F(AdsFixture, JapaneseLabelsOnEveryPlaceholder) {
    make(AdsMode::Simulated, true);
    ads->showBanner("unit");
    auto interstitial = ads->makeInterstitial("inter");
    interstitial->load();
    ads->rewardedVideo().load("video");
    game.runFor(SimulatedAds::LOAD_DELAY + 0.1f);
    EXPECT_EQ(overlayNode("banner/label")->text->value, "広告バナー（シミュレーション）");
    interstitial->show();
    EXPECT_EQ(overlayNode("interstitial/card/label")->text->value, "広告（シミュレーション）");
    EXPECT_EQ(overlayNode("interstitial/close/label")->text->value, "閉じる");
    interstitial->destroy();
    ads->rewardedVideo().show();
    EXPECT_EQ(overlayNode("rewardedVideo/card/label")->text->value, "動画広告（シミュレーション）");
    EXPECT_EQ(overlayNode("rewardedVideo/card/countdown")->text->value, "あと5秒で報酬");
    game.runFor(SimulatedAds::REWARD_COUNTDOWN);
    // The node outlives the countdown and then tells the player that the reward is earned.
    EXPECT_EQ(overlayNode("rewardedVideo/card/countdown")->text->value, "報酬を獲得しました");
}

TEST_F(AdsFixture, FailModeFailsEveryLoadAndOffModeDoesNothing) {
    make(AdsMode::Fail);
    ads->showBanner("b");
    auto interstitial = ads->makeInterstitial("i");
    interstitial->load();
    ads->rewardedVideo().load("r");
    game.runFor(SimulatedAds::LOAD_DELAY - 0.1f);
    EXPECT_TRUE(events.empty());
    game.runFor(0.2f);
    // Only the video has a failure handler here, so one event is expected although three loads
    // failed. The interstitial and the banner are checked by their state instead.
    EXPECT_EQ(events, (std::vector<std::string>{"video failed"}));
    EXPECT_FALSE(interstitial->isLoaded());
    EXPECT_FALSE(ads->rewardedVideo().isLoaded());
    EXPECT_EQ(overlayNode("banner"), nullptr);
    // Goes from user to used, as TearDown() does: the interstitial, the screen, then the ads.
    // After that make() can build a second set.
    interstitial.reset();
    game.director.stop();
    ads.reset();

    events.clear();
    make(AdsMode::Off);
    ads->showBanner("b");
    auto off = ads->makeInterstitial("i");
    off->load();
    ads->rewardedVideo().load("r");
    game.runFor(3.0f);
    EXPECT_FALSE(off->isLoaded());
    EXPECT_FALSE(ads->rewardedVideo().isLoaded());
    ads->rewardedVideo().show();
    EXPECT_FALSE(ads->overlayShown());
    EXPECT_TRUE(events.empty());
    // An empty overlay shows that neither the banner request nor show() on the video left a node
    // behind.
    EXPECT_TRUE(game.director.overlay().children().empty());
}

TEST_F(AdsFixture, ScreenSwitchClearsListenersAndDestroyedAdsRaiseNothing) {
    make(AdsMode::Simulated);
    auto interstitial = ads->makeInterstitial("i");
    int closed = 0;
    interstitial->onClosed = [&] { ++closed; };
    interstitial->load();
    ads->rewardedVideo().load("r");
    game.runFor(1.0f);
    // The 1 s above is longer than LOAD_DELAY, so the ad is loaded and this call does bring up the
    // overlay.
    interstitial->show();
    // The close is tapped in the frame that also switches screens: the event is still
    // pending at the switch, and the old screen's handler must not hear it.
    const Vec2 at = overlayNode("interstitial/close")->worldPosition();
    game.press(at);
    game.director.switchScene("Plain");
    game.release(at);
    game.tick(2);
    EXPECT_EQ(closed, 0);
    // make() had set this handler; the switch emptied it, so the video can't call into a screen
    // that is gone.
    EXPECT_FALSE(ads->rewardedVideo().onClosed);

    // An interstitial destroyed by its owner while shown takes its overlay with it.
    auto second = ads->makeInterstitial("i");
    second->onClosed = [&] { ++closed; };
    second->load();
    game.runFor(1.0f);
    second->show();
    EXPECT_TRUE(ads->overlayShown());
    second.reset();
    EXPECT_FALSE(ads->overlayShown());
    // Gives the pump two chances to raise a late event for the destroyed ad.
    game.tick(2);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(overlayNode("interstitial"), nullptr);
}

TEST_F(AdsFixture, ClosedHandlerMayReplaceTheInterstitial) {
    make(AdsMode::Simulated);
    std::unique_ptr<Interstitial> current;
    int made = 0;
    // A std::function with a name, because onClosed has to call the same code again for the
    // replacement. It lives in the test and not in the ad, so its captures stay valid when the
    // assignment destroys the ad whose handler is running.
    std::function<void()> request = [&] {
        current = ads->makeInterstitial("i");  // destroys the one whose event is running
        ++made;
        current->onClosed = [&] { request(); };
        current->load();
    };
    request();
    game.runFor(1.0f);
    current->show();
    game.tap(overlayNode("interstitial/close")->worldPosition());
    game.tick();
    // One was made by the direct call and one by the closed event.
    EXPECT_EQ(made, 2);
    game.runFor(1.0f);
    // The replacement was loaded from inside the handler, so this also shows that a load begun
    // during a pump is carried through.
    EXPECT_TRUE(current->isLoaded());
}

}  // namespace
}  // namespace tangrelle
