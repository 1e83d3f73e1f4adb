// The clear, the result screen, the next stage with its interstitial rhythm, the menus and
// the desktop keys.
#include "PlayDriver.h"
#include "config/ShareLink.h"

namespace tangrelle::scenario {
namespace {

// Expects a stage already opened on the driver. When it returns the result is up and the cover is
// gone, so a test can press the result's buttons straight away.
void clearStage(PlayDriver& d) {
    d.placeRemaining();
    d.game->runFor(PlayDriver::RESULT);
}

// Stages count from 0 in the code and from 1 on screen. Clearing index 1 sets the second entry of
// the score list, moves the latest stage to 2, and labels the next one "No.3" (2 + 1).
TEST(PlayResult, FirstClearStoresProgressAndPresentsTheResult) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    clearStage(d);
    doubles::MemoryStore& s = d.game->store;
    EXPECT_EQ(s.getString("DATA_SCORE_CAT_0", ""), "0,1,0,0,0,0,0,0,0,0");
    EXPECT_EQ(s.getInt("DATA_LATEST_STAGE_CAT_0", -9), 2);
    EXPECT_EQ(s.getInt(Const::DATA_CLEAR_COUNT, -9), 1);  // stored with the clear
    EXPECT_EQ(m.clearCount, 1);
    EXPECT_TRUE(d.game->log.contains("ゴール！"));
    EXPECT_EQ(d.game->audio.countPlayed("game/clear"), 1);
    EXPECT_TRUE(m.resultObj->active);
    EXPECT_TRUE(m.rBtnObj->active);
    EXPECT_TRUE(m.rNextBtn->btnImg->active);
    EXPECT_FALSE(m.rCompleteObj->active);
    EXPECT_FALSE(m.rTweetBtnImg->active);
    EXPECT_EQ(m.rNextStageText->text->value, "No.3");
    // The choice has already moved on to the next stage while the result is still showing, before
    // NEXT is pressed.
    EXPECT_EQ(m.selStageNo, 2);
    EXPECT_FALSE(m.fadeShown());
    EXPECT_EQ(m.rAnimeStatus, 1);
    EXPECT_FLOAT_EQ(m.rLogoObjs[0]->scale.x, 1.0f);
    EXPECT_EQ(m.headerObj->position.x, -640.0f);
    const float angle = m.rRotaBgImg->rotation;
    d.game->runFor(1.0f);
    // Adding 360 before the modulo keeps the difference positive when the angle wraps: from 350 to
    // 50 gives -300 + 360 = 60. The expected turn is 60 degrees in one second.
    EXPECT_NEAR(std::fmod(m.rRotaBgImg->rotation - angle + 360.0f, 360.0f), 60.0f, 1.5f);
}

// The three waits add up to 1.6 s, so the looks at 1.0 s and 2.0 s fall on either side of the
// moment the result appears. At 2.0 s it is visible but still covered, so its buttons cannot be
// pressed yet.
TEST(PlayResult, ResultWaitsForTheTimedSteps) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    for (int p = 0; p < m.pieceCount(); ++p) d.placePiece(p);
    EXPECT_TRUE(m.fadeShown());        // from the clear on, the cover stays
    EXPECT_FALSE(m.resultObj->active);
    d.game->runFor(1.0f);              // 0.5 + 0.7 + 0.4 s before the result shows
    EXPECT_FALSE(m.resultObj->active);
    d.game->runFor(1.0f);
    EXPECT_TRUE(m.resultObj->active);
    EXPECT_TRUE(m.fadeShown());
}

// One row of the milestone table. storedCount is the count before the clear, so a first clear is
// judged on storedCount + 1, while a repeated one leaves the count as it was.
struct MilestoneCase {
    int storedCount;
    bool alreadyCleared;
    bool offered;
    std::vector<std::string> digits;  // pictures of the three digit images, "" = hidden
};

TEST(PlayResult, ShareMilestonesShowTheirDigits) {
    // 9 becomes 10 and 24 becomes 25: two digits, so the hundreds image is hidden. 99 becomes 100
    // and fills all three images. 10 becomes 11, which is no milestone. In the last row the stage
    // is already cleared, so the count stays 9 and nothing is offered.
    const std::vector<MilestoneCase> cases = {
        {9, false, true, {"", "digit/1", "digit/0"}},
        {99, false, true, {"digit/1", "digit/0", "digit/0"}},
        {24, false, true, {"", "digit/2", "digit/5"}},
        {749, false, true, {"digit/7", "digit/5", "digit/0"}},
        {10, false, false, {}},
        {9, true, false, {}},  // a repeated clear never counts
    };
    for (const MilestoneCase& c : cases) {
        PlayDriver d;
        initialiseProgress(d.game->store);
        d.game->store.setInt(Const::DATA_CLEAR_COUNT, c.storedCount);
        // The stage opened below is index 1, so the 1 in second place is what turns this clear
        // into a repeat. It has to be stored before the stage opens.
        if (c.alreadyCleared) d.game->store.setString("DATA_SCORE_CAT_0", "0,1,0,0,0,0,0,0,0,0");
        GameMgr& m = d.open(0, 1);
        clearStage(d);
        EXPECT_EQ(m.rTweetBtnImg->active, c.offered) << c.storedCount;
        // Rows without an offer have an empty digits list, so the loop below must not index it.
        if (!c.offered) continue;
        for (size_t i = 0; i < 3; ++i) {
            const Node& img = *m.rTweetNumImgs[i];
            // A hidden image counts as "" whatever picture it still holds, so only what the player
            // can see is compared.
            EXPECT_EQ(img.active ? img.picture : std::string(), c.digits[i]) << c.storedCount << " " << i;
        }
    }
}

// The hints go from 5 to 8 with the bonus, then to 18 with the share. Each step is checked both in
// the running game and in the store, so the two cannot drift apart.
TEST(PlayResult, BonusStageGivesThreeHintsOnceAndSharingTen) {
    PlayDriver d;
    initialiseProgress(d.game->store);
    d.game->store.setInt(Const::DATA_CLEAR_COUNT, 9);  // this clear is also a milestone
    GameMgr& m = d.open(0, 4);                          // 5th stage: a bonus stage
    clearStage(d);
    EXPECT_EQ(m.hintRemainCount, 8);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, -1), 8);
    EXPECT_EQ(d.game->store.getString(Const::DATA_BONUS_HINT, ""), "5");
    EXPECT_NEAR(m.rBonusHintImg->scale.x, 1.0f, 1e-3);
    ASSERT_TRUE(m.rTweetBtnImg->active);

    d.pressButton(*m.rTweetBtn);
    EXPECT_FALSE(m.rTweetBtnImg->active);  // one share per result
    EXPECT_EQ(m.hintRemainCount, 18);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, -1), 18);
    ASSERT_EQ(d.game->share.calls.size(), 1u);
    const auto& call = d.game->share.calls[0];
    EXPECT_EQ(call.text, "10 stages cleared! “Tangrelle” the simple puzzle, only connecting corners! "
                         "#puzzle #game #app");
    EXPECT_EQ(call.link, config::shareLink(false));   // no placeholder: the game has no public page yet
    EXPECT_EQ(call.link, "");
    EXPECT_EQ(call.imagePath, "/rw/icon.png");

    // Replaying the same bonus stage grants nothing more.
    PlayDriver again;
    // The second game takes over the first one's progress, the cleared stage and the 18 hints
    // included. This must happen before open, or the replay would count as a first clear.
    again.game->store = d.game->store;
    GameMgr& n = again.open(0, 4);
    clearStage(again);
    EXPECT_EQ(n.hintRemainCount, 18);
    // The bonus image stays at scale 0, so the player is not shown a gift that was not given.
    EXPECT_FLOAT_EQ(n.rBonusHintImg->scale.x, 0.0f);
    EXPECT_EQ(again.game->store.getString(Const::DATA_BONUS_HINT, ""), "5");
}

// Index 9 is the last of the level's ten stages. With no stage to move on to, the choice stays at
// 9, the NEXT image is hidden and -1 is stored as the latest stage.
TEST(PlayResult, LastStageOfALevelShowsTheCaption) {
    PlayDriver d;
    GameMgr& m = d.open(0, 9);
    clearStage(d);
    EXPECT_TRUE(m.rCompleteObj->active);
    EXPECT_EQ(m.rCompleteLevelText->text->value, "LEVEL 1 Complete!");
    EXPECT_FALSE(m.rNextBtn->btnImg->active);
    EXPECT_EQ(m.selStageNo, 9);
    EXPECT_EQ(d.game->store.getInt("DATA_LATEST_STAGE_CAT_0", 0), -1);
    EXPECT_EQ(m.rNextStageText->text->value, "No.11");
}

// The stage after the cleared one, index 2, is already done, so the latest stage stays at 4
// instead of moving back to 2. The score list still gains its new 1.
TEST(PlayResult, ClearingBeforeAnAlreadyClearedStageLeavesTheLatestAlone) {
    PlayDriver d;
    initialiseProgress(d.game->store);
    d.game->store.setString("DATA_SCORE_CAT_0", "0,0,1,0,0,0,0,0,0,0");
    d.game->store.setInt("DATA_LATEST_STAGE_CAT_0", 4);
    d.open(0, 1);
    clearStage(d);
    EXPECT_EQ(d.game->store.getInt("DATA_LATEST_STAGE_CAT_0", 0), 4);
    EXPECT_EQ(d.game->store.getString("DATA_SCORE_CAT_0", ""), "0,1,1,0,0,0,0,0,0,0");
}

TEST(PlayResult, NextStageAndTheInterstitialRhythm) {
    struct Case { int storedCount; bool shown; };
    for (const Case& c : {Case{11, true}, Case{12, false}}) {  // counts 12 and 13 after the clear
        PlayDriver d;
        initialiseProgress(d.game->store);
        d.game->store.setInt(Const::DATA_CLEAR_COUNT, c.storedCount);
        // Set before the stage opens, because the interstitial is requested then and must be ready
        // by the time NEXT is pressed.
        d.game->ads.interstitialsLoaded = true;
        GameMgr& m = d.open(0, 1);
        ASSERT_EQ(d.game->ads.interstitials.size(), 1u);
        clearStage(d);
        d.pressButton(*m.rNextBtn);
        EXPECT_EQ(d.game->audio.countPlayed("game/start"), 1);
        EXPECT_EQ(d.game->ads.interstitials[0]->shows, c.shown ? 1 : 0) << c.storedCount;
        EXPECT_TRUE(m.fadeShown());
        // By now the next stage is laid out under the cover, but its intro has not finished. The
        // cover comes off only after the further INTRO wait.
        d.game->runFor(2.05f);
        EXPECT_FALSE(m.resultObj->active);
        EXPECT_EQ(m.hStageNoText->text->value, "No.3");
        EXPECT_EQ(m.pieceCount(), 3);  // "4:26,17,2"
        d.game->runFor(PlayDriver::INTRO);
        EXPECT_FALSE(m.fadeShown());
        EXPECT_TRUE(m.historyList.empty());
        EXPECT_EQ(m.rAnimeStatus, 0);
        if (c.shown) {
            // The test plays the ad service's part by calling the close callback itself. The shown
            // ad is destroyed and a second one starts loading for a later NEXT.
            d.game->ads.interstitials[0]->onClosed();  // closed: replaced by a fresh one
            EXPECT_TRUE(d.game->ads.interstitials[0]->destroyed);
            ASSERT_EQ(d.game->ads.interstitials.size(), 2u);
            EXPECT_EQ(d.game->ads.interstitials[1]->loads, 1);
            d.game->tick();
        }
    }
}

// Indices 1 and 2 are both stored as cleared, so neither clear moves the count from 12, and each
// NEXT finds the same count that shows an ad. The close callback is never called here, so one ad
// object collects both shows.
TEST(PlayResult, ReplayedClearsKeepTheCountSoEveryNextShowsTheAd) {
    PlayDriver d;
    initialiseProgress(d.game->store);
    d.game->store.setInt(Const::DATA_CLEAR_COUNT, 12);
    d.game->store.setString("DATA_SCORE_CAT_0", "1,1,1,0,0,0,0,0,0,0");
    d.game->ads.interstitialsLoaded = true;
    GameMgr& m = d.open(0, 1);
    clearStage(d);
    EXPECT_EQ(m.clearCount, 12);
    d.pressButton(*m.rNextBtn);
    EXPECT_EQ(d.game->ads.interstitials[0]->shows, 1);
    d.game->runFor(2.05f + PlayDriver::INTRO);
    clearStage(d);
    d.pressButton(*m.rNextBtn);
    EXPECT_EQ(d.game->ads.interstitials[0]->shows, 2);
}

// Both home buttons must behave alike. The looks at 0.9 s and 1.1 s bracket the scene change, and
// DATA_GETAD is already stored at the press, before the fade ends.
TEST(PlayResult, HomeButtonsFadeOutAndReturnToTheTitle) {
    for (bool fromResult : {false, true}) {
        PlayDriver d;
        GameMgr& m = d.open(0, 1);
        if (fromResult) clearStage(d);
        d.pressButton(fromResult ? *m.rHomeBtn : *m.homeBtn);
        EXPECT_EQ(d.game->store.getInt(Const::DATA_GETAD, 0), 1);
        EXPECT_TRUE(m.fadeShown());
        EXPECT_EQ(d.game->audio.countPlayed("game/negative"), 1);
        d.game->runFor(0.9f);
        EXPECT_EQ(d.game->director.sceneName(), "GameScene");
        d.game->runFor(0.2f);
        EXPECT_EQ(d.game->director.sceneName(), "TitleScene");
    }
}

TEST(PlayResult, ReviewOpensTheStorePage) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    clearStage(d);
    d.pressButton(*m.rReviewBtn);
    EXPECT_EQ(d.game->system.opened, (std::vector<std::string>{config::STORE_URL_ANDROID}));
}

TEST(PlayResult, SettingsSwitchesStoreAndSlide) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    EXPECT_EQ(d.game->audio.countPlayed("game/bgm"), 1);
    d.pressButton(*m.settingBtn);
    EXPECT_TRUE(m.settingLayer->active);
    d.pressButton(*m.setBgmBtn);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_SOUND_BGM, -1), 0);
    EXPECT_FALSE(m.setBgmBtn->btnImg->active);  // no second press during the slide
    EXPECT_FALSE(m.soundMgr->audioSources[0]->isPlaying());
    d.game->runFor(0.25f);
    EXPECT_NEAR(m.setBgmSwitchImg->position.x, 19.0f, 1e-3);
    EXPECT_TRUE(m.setBgmBtn->btnImg->active);
    d.pressButton(*m.setBgmBtn);
    d.game->runFor(0.25f);
    EXPECT_TRUE(m.soundMgr->audioSources[0]->isPlaying());
    EXPECT_NEAR(m.setBgmSwitchImg->position.x, -19.0f, 1e-3);

    // The music switch and the settings button may already have clicked, so the sound checks
    // compare against this count. The new setting applies before the click is played, which is why
    // switching off is silent and switching on is heard.
    const int clicks = d.game->audio.countPlayed("game/click");
    d.pressButton(*m.setSeBtn);  // off: silent
    d.game->runFor(0.25f);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_SOUND_SE, -1), 0);
    EXPECT_EQ(d.game->audio.countPlayed("game/click"), clicks);
    d.pressButton(*m.setSeBtn);  // on: this press is heard
    d.game->runFor(0.25f);
    EXPECT_EQ(d.game->audio.countPlayed("game/click"), clicks + 1);
    d.pressButton(*m.setCloseBtn);
    EXPECT_FALSE(m.settingLayer->active);
}

// The second argument of pressKey is Ctrl. The single "game/undo" at the end of the first half
// also proves that the three earlier tries did nothing.
TEST(PlayResult, DesktopKeysActOnlyWhereAFingerCould) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    d.game->pressKey(Key::Z, true);  // nothing to undo: the button is off
    d.placePiece(0);
    d.game->pressKey(Key::Z, false);  // Z without Ctrl
    EXPECT_EQ(m.historyList.size(), 1u);
    d.pressButton(*m.settingBtn);
    d.game->pressKey(Key::Z, true);  // the settings layer covers the button
    EXPECT_EQ(m.historyList.size(), 1u);
    d.game->pressKey(Key::Escape);
    EXPECT_FALSE(m.settingLayer->active);
    d.game->pressKey(Key::Z, true);
    EXPECT_TRUE(m.historyList.empty());
    EXPECT_EQ(d.game->audio.countPlayed("game/undo"), 1);

    // Without hints left, the hint button opens the movie offer instead of placing a piece. The
    // undo above matters here, since the hint button is off while a first piece lies on the board.
    m.hintRemainCount = 0;
    d.pressButton(*m.hintBtn);
    d.game->pressKey(Key::Escape);  // the offer is still sliding in under the cover
    EXPECT_TRUE(m.movieLayer->active);
    d.game->runFor(0.55f);
    // The same key closes the offer once it has slid in; the wait after it lets the layer slide
    // out before it is checked.
    d.game->pressKey(Key::Escape);
    d.game->runFor(0.55f);
    EXPECT_FALSE(m.movieLayer->active);
}

TEST(PlayResult, JapaneseTexts) {
    PlayDriver d;
    // The language must be set before the stage opens, since the texts are filled in during the
    // opening.
    d.game->system.japanese = true;
    initialiseProgress(d.game->store);
    d.game->store.setInt(Const::DATA_CLEAR_COUNT, 9);
    GameMgr& m = d.open(0, 1);
    EXPECT_EQ(m.movieText->text->value, "動画を視聴してヒントを獲得しますか？");
    EXPECT_EQ(m.rTweetNumObj->position, (Vec2{-80.0f, 18.7f}));
    EXPECT_EQ(m.hCategoryText->text->value, "Level 1");
    clearStage(d);
    d.pressButton(*m.rTweetBtn);
    ASSERT_EQ(d.game->share.calls.size(), 1u);
    EXPECT_EQ(d.game->share.calls[0].text, "10問達成！角をつなげるシンプルなブロックパズル！「Tangrelle」 #アプリ #パズル #ゲーム");
}

// The damaged values are stored by hand and the scene started directly, because open brings a
// choice of its own. Stage 250 is outside the 25 of this level, so only the stage falls back to 0
// and the category stays 3. The list "1,x" is brought to 25 entries, with the unreadable one as 0.
TEST(PlayResult, DamagedChoiceOpensTheFirstStageAndAShortListReadsAsNotCleared) {
    PlayDriver d;
    initialiseProgress(d.game->store);
    d.game->store.setInt(Const::DATA_SEL_CATEGORY, 3);
    d.game->store.setInt(Const::DATA_SEL_STAGE, 250);
    d.game->store.setString("DATA_SCORE_CAT_3", "1,x");
    d.game->start("GameScene");
    d.game->runFor(PlayDriver::INTRO);
    GameMgr& m = d.mgr();
    EXPECT_EQ(m.selCategoryNo, 3);
    EXPECT_EQ(m.selStageNo, 0);
    EXPECT_EQ(m.categoryClearArray.size(), 25u);
    EXPECT_EQ(m.categoryClearArray[1], 0);

    // An unknown category falls back to 0, here on a store that was never initialised.
    PlayDriver e;
    e.game->store.setInt(Const::DATA_SEL_CATEGORY, 99);
    e.game->start("GameScene");
    e.game->runFor(PlayDriver::INTRO);
    EXPECT_EQ(e.mgr().selCategoryNo, 0);
    EXPECT_EQ(e.mgr().tutoKbn, 0);
}

}  // namespace
}  // namespace tangrelle::scenario
