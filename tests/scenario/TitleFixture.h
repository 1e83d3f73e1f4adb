#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"
#include "support/TestGame.h"
#include "title/TitleMgr.h"

namespace tangrelle::title_test {

// Stands in for the play screen: it only counts how often it was opened, as the game's
// screen or as a preview of it (which has services of its own).
class StubGameScreen : public Screen {
public:
    StubGameScreen(Services& services, const Viewport& viewport, int& opens)
        : Screen(services, viewport), opens_(opens) {}
    void open() override { ++opens_; }

private:
    int& opens_;
};

// A headless game whose title screen is the real one and whose play screen is a stub.
class TitleFixture : public ::testing::Test {
protected:
    doubles::TestGame game;
    TitleOptions options;
    int gameOpens = 0;
    int gamePreviews = 0;
    int titleOpens = 0;

    void SetUp() override {
        game.system.files["/ro/icon.png"] = {0x89, 'P', 'N', 'G', 1, 2, 3};
        game.director.registerScene("TitleScene", [this](Services& s, const Viewport& v) {
            ++titleOpens;
            return std::make_unique<TitleMgr>(s, v, options);
        });
        game.director.registerScene("GameScene", [this](Services& s, const Viewport& v) {
            return std::make_unique<StubGameScreen>(s, v, &s.audio == &game.audio ? gameOpens : gamePreviews);
        });
    }

    // Opens the title and lets its opening fade finish.
    TitleMgr& openTitle() {
        game.start("TitleScene");
        game.runFor(0.5f);
        return title();
    }
    TitleMgr& title() { return game.screenAs<TitleMgr>(); }
    bool onTitle() { return game.director.sceneName() == "TitleScene"; }

    void tapButton(const std::string& name) {
        BtnMgr* btn = title().findButton(name);
        ASSERT_NE(btn, nullptr) << name;
        game.tapNode(*btn->btnImg);
    }
    // Runs one full layer change (0.3 s in, 0.3 s out) and a little more.
    void finishFade() { game.runFor(0.7f); }

    // A store as the play screen leaves it: `cleared` first stages of a level cleared.
    void storeProgress(int catNo, int cleared) {
        const int n = Const::retMondaiCount(catNo);
        std::vector<int> codes(static_cast<size_t>(n), 0);
        for (int i = 0; i < cleared && i < n; ++i) codes[static_cast<size_t>(i)] = 1;
        game.store.setString(scoreKey(catNo), joinIntList(codes));
        game.store.setInt(latestKey(catNo), cleared >= n ? -1 : cleared);
    }
    void storeInitialised(int dataInit = 2) {
        initialiseProgress(game.store);
        game.store.setInt(Const::DATA_INIT, dataInit);
    }
};

}  // namespace tangrelle::title_test
