// The way back on the play screen (Esc, the phone's or the browser's Back): it closes what is
// open over the stage, else leaves the stage exactly as the home button does.
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

// Plays the first piece of stage 1-2 and leaves by `leave`; answers the store afterwards.
template <class Leave>
doubles::MemoryStore storeAfterLeaving(Leave leave) {
    PlayDriver d;
    d.open(0, 1);
    d.placePiece(0);
    leave(d);
    d.game->runFor(1.2f);
    EXPECT_EQ(d.game->director.sceneName(), "TitleScene");
    return d.game->store;
}

TEST(PlayBack, LeavesTheStageAsTheHomeButtonDoes) {
    const doubles::MemoryStore byHome = storeAfterLeaving([](PlayDriver& d) { d.pressButton(*d.mgr().homeBtn); });
    const doubles::MemoryStore byBack = storeAfterLeaving([](PlayDriver& d) { EXPECT_TRUE(d.game->director.back()); });
    const doubles::MemoryStore byEsc = storeAfterLeaving([](PlayDriver& d) { d.game->pressKey(Key::Escape); });
    EXPECT_EQ(byBack.ints, byHome.ints);
    EXPECT_EQ(byBack.strings, byHome.strings);
    EXPECT_EQ(byEsc.ints, byHome.ints);
    EXPECT_EQ(byEsc.strings, byHome.strings);
    EXPECT_EQ(byBack.ints.at(Const::DATA_GETAD), 1);
}

TEST(PlayBack, ClosesTheSettingsAndTheOfferFirstAndWaitsOutCovers) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    Director& director = d.game->director;
    d.pressButton(*m.settingBtn);
    ASSERT_TRUE(m.settingLayer->active);
    EXPECT_TRUE(director.back());
    EXPECT_FALSE(m.settingLayer->active);

    m.hintRemainCount = 0;
    d.pressButton(*m.hintBtn);
    EXPECT_TRUE(director.back());   // the offer still slides in under the cover: taken, nothing happens
    d.game->runFor(0.55f);
    EXPECT_TRUE(m.movieLayer->active);
    EXPECT_TRUE(director.back());
    d.game->runFor(0.55f);
    EXPECT_FALSE(m.movieLayer->active);
    EXPECT_EQ(director.sceneName(), "GameScene");

    // A drop under way: its cover takes the way back, the stage stays.
    d.dropSlotOn(d.slotOfPiece(0), 0, false);
    d.game->tick();
    ASSERT_TRUE(m.fadeShown());
    EXPECT_TRUE(director.back());
    d.game->runFor(PlayDriver::PLACEMENT + 1.2f);
    EXPECT_EQ(director.sceneName(), "GameScene");
}

TEST(PlayBack, LeavesTheTutorialAndTheResult) {
    {
        PlayDriver d;
        GameMgr& m = d.open(0, 0);
        ASSERT_EQ(m.tutoKbn, 0);
        EXPECT_TRUE(d.game->director.back());
        d.game->runFor(1.2f);
        EXPECT_EQ(d.game->director.sceneName(), "TitleScene");
    }
    {
        PlayDriver d;
        GameMgr& m = d.open(0, 1);
        d.placeRemaining();
        d.game->runFor(PlayDriver::RESULT);
        ASSERT_TRUE(m.resultObj->active);
        const std::string cleared = d.game->store.getString("DATA_SCORE_CAT_0", "");
        EXPECT_TRUE(d.game->director.back());
        d.game->runFor(1.2f);
        EXPECT_EQ(d.game->director.sceneName(), "TitleScene");
        EXPECT_EQ(d.game->store.getString("DATA_SCORE_CAT_0", ""), cleared);
    }
}

}  // namespace
}  // namespace tangrelle::scenario
