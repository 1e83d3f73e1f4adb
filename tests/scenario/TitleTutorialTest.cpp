// The whole way from a first start: title, the first stage with its tutorial (including the
// drops it refuses), its result, home to the real title screen, and the level list after it.
#include <gtest/gtest.h>

#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "rules/Const.h"
#include "storage/Progress.h"
#include "support/TestGame.h"
#include "title/TitleMgr.h"

namespace tangrelle::title_test {
namespace {

class TitleToTutorial : public ::testing::Test {
protected:
    doubles::TestGame game{7};

    void SetUp() override {
        game.system.files["/ro/icon.png"] = {1, 2, 3};
        game.director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<TitleMgr>(s, v);
        });
        game.director.registerScene("GameScene", [](Services& s, const Viewport& v) {
            return std::make_unique<GameMgr>(s, v);
        });
    }
    GameMgr& play() { return game.screenAs<GameMgr>(); }
    TitleMgr& title() { return game.screenAs<TitleMgr>(); }

    // Drags tray slot `slot` so that the dragged panel's origin is over `cell`.
    void drop(int slot, int cell) {
        const Vec2 from = play().selPanelMgrs[static_cast<size_t>(slot)]->btnImg->worldPosition();
        const Vec2 to = play().stagePanelMgrList[static_cast<size_t>(cell)]->root->worldPosition() -
                        Vec2{0, layout::PICK_ABOVE};
        game.dragTo(from, to, 5);
        game.runFor(0.6f);
    }
    int covered() {
        int n = 0;
        for (int kind : play().stageIndexArray)
            if (kind == Const::PANEL_KBN_PANEL) ++n;
        return n;
    }
    void next() {
        game.tapNode(*play().tutoBtn->btnImg);
        game.runFor(0.3f);
    }
};

TEST_F(TitleToTutorial, FirstStartRunsTheTutorialToItsEndAndBackHome) {
    game.start("TitleScene");
    game.runFor(0.5f);
    ASSERT_EQ(game.store.getInt(Const::DATA_INIT, 0), 1);
    game.tapNode(*title().findButton("CATEGORY")->btnImg);
    game.runFor(0.4f);
    ASSERT_EQ(game.director.sceneName(), "GameScene");
    game.runFor(2.5f);
    ASSERT_EQ(play().tutoKbn, 0);

    // Step 0 asks for cell 10: an otherwise legal first drop elsewhere is refused.
    drop(0, 6);
    EXPECT_EQ(covered(), 0);
    EXPECT_EQ(play().tutoKbn, 0);
    drop(0, 10);
    EXPECT_EQ(covered(), 4);
    EXPECT_EQ(play().tutoKbn, 1);
    next();
    next();
    ASSERT_EQ(play().tutoKbn, 3);

    // Step 3 asks for cell 4.
    drop(1, 0);
    EXPECT_EQ(play().tutoKbn, 3);
    drop(1, 4);
    EXPECT_EQ(play().tutoKbn, 4);
    const int coveredBefore = covered();

    // Step 4 refuses every drop until a tray panel is tapped; the tap turns it once.
    drop(2, 1);
    EXPECT_EQ(covered(), coveredBefore);
    const int shown = play().selPanelArray[2];
    game.tap(play().selPanelMgrs[2]->btnImg->worldPosition());
    game.runFor(0.2f);
    EXPECT_EQ(play().tutoKbn, 5);
    EXPECT_EQ(play().selPanelArray[2], Const::tapSuccessor(shown));
    game.tap(play().selPanelMgrs[2]->btnImg->worldPosition());
    game.runFor(0.2f);
    EXPECT_EQ(play().selPanelArray[2], Const::tapSuccessor(shown));   // no second turn

    // Step 5: the last drop clears the stage; the two last texts come before the result.
    drop(2, 1);
    game.runFor(3.0f);
    EXPECT_EQ(play().tutoKbn, 6);
    EXPECT_FALSE(play().resultObj->active);
    next();
    EXPECT_EQ(play().tutoKbn, 7);
    next();
    EXPECT_EQ(play().tutoKbn, GameMgr::TUTO_NONE);
    EXPECT_EQ(game.store.getInt(Const::DATA_INIT, 0), 2);
    game.runFor(5.0f);
    ASSERT_TRUE(play().resultObj->active);
    EXPECT_EQ(game.store.getString(scoreKey(0), ""), "1,0,0,0,0,0,0,0,0,0");

    // Home: the title opens without a second banner or icon copy, and counts the clear.
    game.system.files.erase("/rw/icon.png");
    game.tapNode(*play().rHomeBtn->btnImg);
    game.runFor(1.5f);
    ASSERT_EQ(game.director.sceneName(), "TitleScene");
    EXPECT_EQ(game.ads.banners.size(), 1u);
    EXPECT_EQ(game.system.files.count("/rw/icon.png"), 0u);
    EXPECT_EQ(game.store.getInt(Const::DATA_GETAD, -1), 0);
    EXPECT_EQ(title().catClearCountText->text->value, "1 / 750");
    EXPECT_EQ(title().mode(), TitleMgr::Mode::Main);

    // With the tutorial done the start button opens the level list.
    game.tapNode(*title().findButton("CATEGORY")->btnImg);
    game.runFor(0.7f);
    EXPECT_EQ(title().mode(), TitleMgr::Mode::Category);
    EXPECT_EQ(title().levelMgrs[0]->clearPercentText->text->value, "1 / 10  (10%)");
}

}  // namespace
}  // namespace tangrelle::title_test
