/*
 * Checks the test services that screen and platform tests run on: the settings store in memory,
 * the audio recorder, the fake ads, and TestGame, which feeds pointer and key input to a director
 * and steps its frames. Each test builds its own objects, so they share no state and can run in
 * any order. Players and interstitials are separate objects tied to the service that made them, so
 * the ads test looks at lifetimes as well as values.
 */
#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace tangrelle::doubles {
namespace {

TEST(TestServicesTest, MemoryStoreKeepsOneValuePerKey) {
    MemoryStore store;
    EXPECT_EQ(store.getInt("k", 7), 7);
    store.setInt("k", 3);
    EXPECT_EQ(store.getInt("k", 7), 3);
    store.setString("k", "text");  // a key holds one value: the integer is gone
    EXPECT_EQ(store.getInt("k", 7), 7);
    EXPECT_EQ(store.getString("k", ""), "text");
    EXPECT_TRUE(store.has("k"));
    store.deleteKey("k");
    EXPECT_FALSE(store.has("k"));
    store.setInt("a", 1);
    store.setString("b", "x");
    store.deleteAll();
    EXPECT_FALSE(store.has("a") || store.has("b"));
}

TEST(TestServicesTest, AudioRecordsPlays) {
    RecordingAudio audio;
    auto se = audio.makePlayer("game/haiti", false);
    auto bgm = audio.makePlayer("game/bgm", true);
    se->play();
    se->play();
    bgm->play();
    // Plays are listed by name in call order, repeats included, across all players of this
    // service.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"game/haiti", "game/haiti", "game/bgm"}));
    EXPECT_EQ(audio.countPlayed("game/haiti"), 2);
    EXPECT_TRUE(bgm->isPlaying());
    bgm->stop();
    EXPECT_FALSE(bgm->isPlaying());
    bgm->setVolume(0.25f);
    EXPECT_EQ(bgm->volume(), 0.25f);
}

TEST(TestServicesTest, FakeAdsTracksLiveInterstitialsAndClearsListeners) {
    FakeAds ads;
    ads.interstitialsLoaded = true;
    auto first = ads.makeInterstitial("unit");
    int closed = 0;
    first->onClosed = [&] { ++closed; };
    ads.video.onRewarded = [&] { ++closed; };
    EXPECT_TRUE(first->isLoaded());
    {
        auto second = ads.makeInterstitial("unit");
        EXPECT_EQ(ads.interstitials.size(), 2u);
    }
    ASSERT_EQ(ads.interstitials.size(), 1u);  // the destroyed one left the list
    // The list holds plain pointers and owns nothing; the caller's unique_ptr decides how long an
    // interstitial lives.
    EXPECT_EQ(ads.interstitials[0], first.get());
    ads.clearListeners();
    EXPECT_FALSE(first->onClosed);
    EXPECT_FALSE(ads.video.onRewarded);
    // An interstitial may outlive its FakeAds.
    auto ads2 = std::make_unique<FakeAds>();
    auto orphan = ads2->makeInterstitial("u");
    ads2.reset();
    // Destroyed after the FakeAds whose list it was on, so its destructor must not reach back into
    // it. There is nothing to compare: the test passes by getting through this line.
    orphan.reset();
}

TEST(TestServicesTest, TestGameDrivesPointerAndKeys) {
    TestGame game;
    struct Probe : Screen {
        using Screen::Screen;
        std::vector<Vec2> presses;
        int aDowns = 0, ctrlA = 0;
        void update(float) override {
            if (services().keyboard.wentDown(Key::A)) {
                ++aDowns;
                if (services().keyboard.ctrlHeld()) ++ctrlA;
            }
        }
    };
    game.director.registerScene("P", [](Services& s, const Viewport& v) {
        auto p = std::make_unique<Probe>(s, v);
        Node* n = p->root().addChild("hit");
        n->position = {100, -200};
        n->size = {50, 50};
        // The handler keeps a plain pointer because the unique_ptr is returned to the director.
        // The node belongs to the screen, so the handler goes when the screen does.
        Probe* raw = p.get();
        n->onPointer = [raw](Node&, const PointerEvent& e) {
            if (e.phase == PointerPhase::Press) raw->presses.push_back(e.layout);
            return true;
        };
        return p;
    });
    game.start("P");
    Probe& probe = game.screenAs<Probe>();
    game.tapNode(*probe.root().find("hit"));
    ASSERT_EQ(probe.presses.size(), 1u);
    EXPECT_NEAR(probe.presses[0].x, 100, 1e-3f);
    EXPECT_NEAR(probe.presses[0].y, -200, 1e-3f);
    game.pressKey(Key::A, true);
    game.tick(3);
    // wentDown() holds for one frame, so three ticks still count one press, and ctrlA shows that
    // ctrl was down in that same frame.
    EXPECT_EQ(probe.aDowns, 1);
    EXPECT_EQ(probe.ctrlA, 1);
    const long before = game.director.frameCount();
    game.runFor(0.5f);
    // Half a second at 60 frames a second.
    EXPECT_EQ(game.director.frameCount() - before, 30);
    game.time.month = 1;
    game.time.day = 2;
    EXPECT_EQ(game.time.format("MMdd"), "0102");
}

}  // namespace
}  // namespace tangrelle::doubles
