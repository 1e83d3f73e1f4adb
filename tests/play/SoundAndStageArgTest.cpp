/*
 * Checks the sound manager and the stage argument against the in-memory services of a TestGame or
 * a MemoryStore. The sound tests put their switches in the store first, because initAction reads
 * them, then drive playback and advance the TweenRunner by hand so that fades need no real time.
 * The stage tests follow a choice from its text, through parseStageArg to zero-based numbers, and
 * from there through chooseStage into stored keys.
 */
#include <gtest/gtest.h>

#include "play/StageArg.h"
#include "rules/Const.h"
#include "sound/SoundMgr.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

using doubles::TestGame;

TEST(SoundPlayer, SwitchesAreReadAtOpeningAndObeyed) {
    TestGame g;
    TweenRunner tweens;
    g.store.setInt(Const::DATA_SOUND_SE, 0);
    SoundMgr s(g.services, tweens, SoundMgr::gameClips());
    s.initAction();
    EXPECT_EQ(s.bgmKbn, 1);  // absent: on
    EXPECT_EQ(s.seKbn, 0);
    s.playSE(SoundMgr::GAME_HAITI);
    EXPECT_EQ(g.audio.countPlayed("game/haiti"), 0);
    // The field is consulted at each playSE, so changing it works at once, without a second
    // initAction.
    s.seKbn = 1;
    s.playSE(SoundMgr::GAME_HAITI);
    s.playSE(SoundMgr::GAME_NEGATIVE);
    EXPECT_EQ(g.audio.countPlayed("game/haiti"), 1);
    EXPECT_EQ(g.audio.countPlayed("game/negative"), 1);
    s.playSE(42);  // outside the players: ignored
}

TEST(SoundPlayer, MusicStartsOnceAndFadesBetweenZeroAndTenth) {
    TestGame g;
    TweenRunner tweens;
    SoundMgr s(g.services, tweens, SoundMgr::titleClips());
    s.initAction();
    s.playBGM();
    s.playBGM();
    EXPECT_EQ(g.audio.countPlayed("title/bgm"), 1);
    // Both calls write a PLAY line although the clip was started once: the log records requests,
    // and the player count above records real starts.
    EXPECT_EQ(g.log.lines, (std::vector<std::string>{"PLAY", "PLAY"}));
    AudioPlayer& music = *s.audioSources[0];
    music.setVolume(0.7f);
    s.fadeBgm(false);
    // 40 steps of 1/60 s are about 0.67 s, and the fade must be over by then.
    for (int i = 0; i < 40; ++i) tweens.advance(1.0f / 60.0f);
    EXPECT_NEAR(music.volume(), 0.0f, 1e-4);
    EXPECT_TRUE(music.isPlaying());  // faded out, still playing
    // Fading in ends at 0.1, not at the 0.7 set by hand before the fade out.
    s.fadeBgm(true);
    for (int i = 0; i < 40; ++i) tweens.advance(1.0f / 60.0f);
    EXPECT_NEAR(music.volume(), 0.1f, 1e-4);
    s.stopBGM();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(g.log.lines.back(), "STOP");
}

TEST(StageArgument, ParsesPlayerNumbersAndRefusesTheRest) {
    struct Case { const char* text; bool ok; int cat, stage; };
    // Text counts from 1 and results from 0, so "5-12" gives 4 and 11. "1-11" is refused although
    // "5-12" passes, because the stage limit depends on the level.
    for (const Case& c : {Case{"5-12", true, 4, 11}, Case{"1-1", true, 0, 0},
                          Case{"12-60", true, 11, 59}, Case{"1-11", false, 0, 0},
                          Case{"0-1", false, 0, 0}, Case{"13-1", false, 0, 0},
                          Case{"3-0", false, 0, 0}, Case{"3", false, 0, 0},
                          Case{"a-b", false, 0, 0}, Case{"-1-2", false, 0, 0},
                          Case{"3-", false, 0, 0}}) {
        // No valid result is negative, so a success that forgot to write an output would still
        // show -7 and fail.
        int cat = -7, stage = -7;
        std::string error;
        EXPECT_EQ(parseStageArg(c.text, cat, stage, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(cat, c.cat) << c.text;
            EXPECT_EQ(stage, c.stage) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(StageArgument, ChoosingStoresLikeTheTitleAndSetsUpAFreshStore) {
    doubles::MemoryStore store;
    store.setString(Const::DATA_DEF_PANEL_INFO, "1,2");
    store.setInt(Const::DATA_HINT_USE, 1);
    // No stage was chosen in this store before, so the board and hint count set above belong to
    // none and must go.
    chooseStage(store, 4, 11);
    EXPECT_EQ(store.getInt(Const::DATA_SEL_CATEGORY, -1), 4);
    EXPECT_EQ(store.getInt(Const::DATA_SEL_STAGE, -1), 11);
    EXPECT_FALSE(store.has(Const::DATA_DEF_PANEL_INFO));
    EXPECT_FALSE(store.has(Const::DATA_HINT_USE));
    EXPECT_EQ(store.getInt(Const::DATA_INIT, 0), 1);
    // 100 one-digit scores and the 99 single characters between them make 199.
    EXPECT_EQ(store.getString("DATA_SCORE_CAT_4", "").size(), 199u);  // 100 zeros
}

// The hint board belongs to the stage chosen before: choosing that stage again keeps it (the
// hints were paid for), choosing any other drops it.
TEST(StageArgument, TheHintBoardStaysOnlyWithItsOwnStage) {
    struct Case { const char* what; int catNo, stageNo; bool kept; };
    const Case cases[] = {
        {"the same stage", 2, 5, true},
        {"another stage of the level", 2, 6, false},
        {"the same stage number of another level", 3, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doubles::MemoryStore store;
        chooseStage(store, 2, 5);
        // The board goes in after the first choice, since choosing in a fresh store would drop it.
        store.setString(Const::DATA_DEF_PANEL_INFO, "1,2");
        store.setInt(Const::DATA_HINT_USE, 1);
        EXPECT_TRUE(chooseStage(store, c.catNo, c.stageNo));
        EXPECT_EQ(store.has(Const::DATA_DEF_PANEL_INFO), c.kept);
        EXPECT_EQ(store.getInt(Const::DATA_HINT_USE, 0), c.kept ? 1 : 0);
        EXPECT_EQ(store.getInt(Const::DATA_SEL_STAGE, -1), c.stageNo);
    }
}

}  // namespace
}  // namespace tangrelle
