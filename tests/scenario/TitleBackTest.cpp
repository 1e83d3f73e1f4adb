// The way back on the title: stage grid -> level list -> main layer -> out of the program.
#include "TitleFixture.h"

namespace tangrelle::title_test {

TEST_F(TitleFixture, BackStepsTowardsTheMainLayerThenLetsTheTitleBeLeft) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    EXPECT_FALSE(game.director.back());   // the main layer: nothing behind it
    t.pushBtn("CATEGORY");
    EXPECT_TRUE(game.director.back());    // mid-fade: taken, nothing happens
    finishFade();
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Category);
    t.pushCategory(3);
    finishFade();
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Stage);

    EXPECT_TRUE(game.director.back());
    finishFade();
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Category);
    game.pressKey(Key::Escape);   // the desktop's Esc goes the same way
    finishFade();
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Main);
    EXPECT_FALSE(game.director.back());
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(gameOpens, 0);
}

}  // namespace tangrelle::title_test
