/*
 * Checks the drifting background pictures and the screenshot key against chosen draws, a real
 * seeded generator and a fixed clock. The first test queues the random values, builds the manager
 * on a bare screen, then advances that screen's routines and tweens by hand to look at one image
 * over about ten seconds. The other two check the mirror odds over many draws and the file names
 * saved while a key is down.
 */
#include <gtest/gtest.h>

#include <deque>

#include "decor/BackgroundAnimeMgr.h"
#include "decor/Cam.h"
#include "platform/Screen.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

// Hands out the draws a test wants, in order.
class ScriptedRandom : public Random {
public:
    // An empty queue gives 0, and a scripted value of n or more is cut to n - 1, so a script
    // cannot push an index past the end.
    int range(int n) override {
        if (ints.empty()) return 0;
        const int v = ints.front();
        ints.pop_front();
        return v < n ? v : n - 1;
    }
    float range(float a, float b) override {
        if (floats.empty()) return a;
        const float v = floats.front();
        floats.pop_front();
        return v < a ? a : (v > b ? b : v);
    }
    std::deque<int> ints;
    std::deque<float> floats;
};

class DecorScreen : public Screen {
public:
    using Screen::Screen;
};

}  // namespace

TEST(BackgroundAnime, OneAppearanceFollowsItsDraws) {
    doubles::TestGame game;
    ScriptedRandom random;
    // Same doubles as the game's own services, except that the scripted generator takes the random
    // slot.
    Services services{game.store, random,     game.log,      game.audio,
                      game.system, game.ads,  game.share,    game.keyboard,
                      game.time,   game.capture, game.director, game.codes};
    Viewport viewport;
    DecorScreen screen(services, viewport);
    Node templ("decor");
    templ.color = Color{1, 1, 1, 0};
    // Image 0 draws: picture 2, wait 2.0, size 0.8, mirror (0 -> -1), x 100, y 300, turn 4.
    random.ints = {2, 0, 4};
    random.floats = {2.0f, 0.8f, 100.0f, 300.0f};
    // The other five images wait as long as they can.
    for (int i = 0; i < 5; ++i) {
        // The six images share both queues, so the script works as long as image 0 takes its three
        // ints and four floats before another image draws.
        random.ints.insert(random.ints.end(), {0, 1, 0});
        random.floats.insert(random.floats.end(), {7.0f, 1.0f, 0.0f, 0.0f});
    }
    BackgroundAnimeMgr mgr(screen, screen.root(), templ, {"decor/0", "decor/1", "decor/2"});
    ASSERT_EQ(mgr.images.size(), 6u);
    ASSERT_EQ(screen.root().children().size(), 6u);
    Node& image = *mgr.images[0];

    // Rounds to the nearest frame, so 1.9 s is 114 frames. The Director is not ticked here;
    // routines and tweens move by these calls alone.
    auto step = [&](float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int f = 0; f < frames; ++f) {
            screen.routines().advance(1.0f / 60.0f);
            screen.tweens().advance(1.0f / 60.0f);
        }
    };
    step(1.9f);
    EXPECT_EQ(image.color.a, 0.0f);   // looks as the template until it first appears
    step(0.2f);
    EXPECT_EQ(image.picture, "decor/2");
    // The mirror flips x alone: -1 times 0.8 across, plain 0.8 upright.
    EXPECT_EQ(image.scale, (Vec2{-0.8f, 0.8f}));
    EXPECT_FLOAT_EQ(image.rotation, 180.0f);
    EXPECT_NEAR(image.position.x, 100.0f, 1e-4f);
    step(2.0f);   // faded in to 0.8
    EXPECT_NEAR(image.color.a, 0.8f, 0.02f);
    step(4.0f);   // the fade-out began at 8 s
    EXPECT_LT(image.color.a, 0.8f);
    step(2.0f);   // 10.1 s: the appearance ended, 8 s after it showed; sunk by 200
    EXPECT_NEAR(image.color.a, 0.0f, 0.01f);
    EXPECT_NEAR(image.position.y, 100.0f, 0.5f);
}

TEST(BackgroundAnime, MirrorIsDrawnEvenly) {
    tangrelle::SeededRandom random(7);
    int mirrored = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        if (BackgroundAnimeMgr::drawAppearance(random, 6).size2 == -1) ++mirrored;
    // The expected count is 2000 with 200 allowed either way, over six standard deviations (about
    // 32) for a fair draw; the fixed seed makes the count repeatable.
    EXPECT_NEAR(mirrored, draws / 2, draws / 20);
}

TEST(Cam, KeyASavesTimeNamedShotsAndTwoInOneSecondShareAName) {
    doubles::TestGame game;
    Cam cam(game.services, "/tmp/shots");
    EXPECT_EQ(cam.folder(), "/tmp/shots/");
    cam.update();
    EXPECT_TRUE(game.capture.saved.empty());
    game.keyboard.down.insert(Key::A);
    // No game tick runs between the updates, so A stays down and each update saves again. The
    // clock stands still, hence the same name twice.
    cam.update();
    cam.update();
    game.keyboard.down.clear();
    game.keyboard.down.insert(Key::Z);
    cam.update();
    EXPECT_EQ(game.capture.saved,
              (std::vector<std::string>{"/tmp/shots/1223090507.png", "/tmp/shots/1223090507.png"}));
}

}  // namespace tangrelle
