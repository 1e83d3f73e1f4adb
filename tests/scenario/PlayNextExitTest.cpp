// After NEXT the result steps aside so that the board's shrink and the tray's exit can be
// seen, while the cover keeps every touch away until the next stage's intro is done.
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

TEST(PlayNextExit, BoardShrinkAndTrayExitShowUnderTheCover) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    d.placeRemaining();
    d.game->runFor(PlayDriver::RESULT);
    ASSERT_TRUE(m.resultObj->active);
    EXPECT_FALSE(m.playArea->activeInHierarchy());  // the opaque result hides what is behind it
    d.pressButton(*m.rNextBtn);
    d.game->tick();
    EXPECT_FALSE(m.resultObj->active);
    EXPECT_TRUE(m.fadeShown());
    d.game->runFor(0.9f);  // near the end of the 1 s in-back exit
    EXPECT_TRUE(m.playArea->activeInHierarchy());
    EXPECT_TRUE(m.panelParentObj->activeInHierarchy());
    EXPECT_LT(m.panelParentObj->scale.x, 0.9f);
    EXPECT_GT(m.panelParentObj->scale.x, 0.5f);
    EXPECT_GT(m.selParentObj->position.x, 100.0f);
    EXPECT_LT(m.selParentObj->position.x, 640.0f);
    // Nothing can be touched meanwhile: not the tray, not the play buttons, not where the
    // result buttons were.
    const size_t sounds = d.game->audio.played.size();
    d.pressButton(*m.homeBtn);
    d.pressButton(*m.settingBtn);
    d.pressButton(*m.rHomeBtn);
    d.tapSlot(0);
    EXPECT_EQ(d.game->audio.played.size(), sounds);
    EXPECT_FALSE(m.settingLayer->active);
    d.game->runFor(1.2f + PlayDriver::INTRO);
    EXPECT_EQ(d.game->director.sceneName(), "GameScene");
    EXPECT_EQ(m.selStageNo, 2);
    EXPECT_FALSE(m.fadeShown());
    EXPECT_FALSE(m.resultObj->active);
}

}  // namespace
}  // namespace tangrelle::scenario
