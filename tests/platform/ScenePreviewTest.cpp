/*
 * Checks that a screen can be built and opened in a preview while the game it reads from stays as
 * it was. BusyOpening calls the store, audio, ads, log, scene switcher and random source in open()
 * and keeps what it saw in public fields. The tests reach those fields through a raw pointer taken
 * in the factory, which is good only while the preview that owns the screen lives. The last test
 * covers the director, which holds a preview after prepareScene() and has none once a screen has
 * started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/ScenePreview.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

using doubles::TestGame;

// A screen whose opening reaches every service that could change the game.
class BusyOpening : public Screen {
public:
    BusyOpening(Services& s, const Viewport& v) : Screen(s, v) {}
    void open() override {
        SettingsStore& store = services().store;
        seenLevel = store.getInt("level", -1);
        seenName = store.getString("name", "");
        store.setInt("level", 9);
        store.setString("fresh", "yes");
        store.deleteKey("name");
        store.transaction([](SettingsStore& tx) { tx.setInt("inTransaction", 1); });
        // The fallback "gone" differs from the game's "kept", so reading it back proves that the
        // delete hides the game's value instead of letting it show through again.
        afterWrites = {store.getInt("level", -1), store.getString("name", "gone"), store.getString("fresh", "")};
        hadName = store.contains("name");
        services().audio.makePlayer("bgm", true)->play();
        services().ads.initialize("app");
        services().ads.showBanner("banner");
        services().ads.makeInterstitial("unit")->load();
        services().ads.rewardedVideo().load("video");
        services().log.write("opened");
        services().scenes.switchScene("Elsewhere");
        // Three draws, so that the order of the stream is compared and not just one value.
        draws = {services().random.range(1000), services().random.range(1000), services().random.range(1000)};
        root().addChild("picture")->picture = "some/picture";
    }
    int seenLevel = 0;
    std::string seenName;
    struct After {
        int level;
        std::string name, fresh;
    } afterWrites{};
    // Starts as true, so the false expected later can come only from contains() after the delete.
    bool hadName = true;
    std::vector<int> draws;
};

TEST(ScenePreview, OpensOnTheGamesSettingsAndLeavesEveryServiceAlone) {
    TestGame game;
    game.store.setInt("level", 4);
    game.store.setString("name", "kept");
    const BusyOpening* seen = nullptr;
    ScenePreview preview(
        game.services,
        [&seen](Services& s, const Viewport& v) {
            auto screen = std::make_unique<BusyOpening>(s, v);
            // Taken before the unique_ptr is handed over, since the test has no other way to the
            // concrete type.
            seen = screen.get();
            return screen;
        },
        game.director.viewport());
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(preview.root(), nullptr);
    // The one child is the picture, added by the last statement of open(), so the opening ran to
    // its end.
    EXPECT_EQ(preview.root()->children().size(), 1u);

    // It read the game's settings and sees its own writes...
    EXPECT_EQ(seen->seenLevel, 4);
    EXPECT_EQ(seen->seenName, "kept");
    EXPECT_EQ(seen->afterWrites.level, 9);
    EXPECT_EQ(seen->afterWrites.name, "gone");
    EXPECT_EQ(seen->afterWrites.fresh, "yes");
    EXPECT_FALSE(seen->hadName);
    // ...which the game's store never gets.
    EXPECT_EQ(game.store.getInt("level", -1), 4);
    EXPECT_EQ(game.store.getString("name", ""), "kept");
    EXPECT_FALSE(game.store.has("fresh"));
    EXPECT_FALSE(game.store.has("inTransaction"));
    // No sound, no ads, no log line, no switch.
    EXPECT_TRUE(game.audio.played.empty());
    EXPECT_TRUE(game.ads.initialized.empty());
    EXPECT_TRUE(game.ads.banners.empty());
    EXPECT_FALSE(game.log.contains("opened"));
    // Gives a switch request a frame to take effect, had one reached the game's director.
    game.tick();
    EXPECT_EQ(game.director.screen(), nullptr);
}

TEST(ScenePreview, MakesTheDrawsTheGameMakesNextWithoutMovingItsStream) {
    TestGame game(77);
    std::vector<int> previewed;
    {
        const BusyOpening* seen = nullptr;
        ScenePreview preview(
            game.services,
            [&seen](Services& s, const Viewport& v) {
                auto screen = std::make_unique<BusyOpening>(s, v);
                seen = screen.get();
                return screen;
            },
            game.director.viewport());
        ASSERT_NE(seen, nullptr);
        // Copied out because the screen goes with the preview at the end of this block. The game
        // draws only after that, so tearing the preview down must not move its stream either.
        previewed = seen->draws;
    }
    ASSERT_EQ(previewed.size(), 3u);
    std::vector<int> next;
    for (int i = 0; i < 3; ++i) next.push_back(game.random.range(1000));
    EXPECT_EQ(previewed, next);
}

TEST(ScenePreview, DirectorKeepsOneUntilTheNextScreenIsBuilt) {
    TestGame game;
    int built = 0;
    game.director.registerScene("Busy", [&built](Services& s, const Viewport& v) {
        ++built;
        return std::make_unique<BusyOpening>(s, v);
    });
    game.director.prepareScene("Unknown");
    EXPECT_EQ(game.director.preview(), nullptr);
    game.director.prepareScene("Busy");
    game.director.prepareScene("Busy");   // built anew: what it reads may have changed
    EXPECT_EQ(built, 2);
    ASSERT_NE(game.director.preview(), nullptr);
    game.tick(3);   // never ticked, never switched to
    EXPECT_EQ(game.director.screen(), nullptr);
    ASSERT_NE(game.director.preview(), nullptr);
    game.start("Busy");
    // Starting the scene builds a third screen instead of taking over the preview: two came from
    // prepareScene() and one from here.
    EXPECT_EQ(game.director.preview(), nullptr);
    EXPECT_EQ(built, 3);
}

}  // namespace
}  // namespace tangrelle
