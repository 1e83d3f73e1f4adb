// Progress that must survive a quit at any moment and a disk that cannot be written: what
// the play screen stores, and when.
#include "platform/PendingWritesStore.h"
#include "PlayDriver.h"
#include "rules/ListFormats.h"

namespace tangrelle::scenario {
namespace {

constexpr int CAT = 0, BONUS_STAGE = 4, FOUR_PIECES = 8;

// The store as a kill would leave it, opened by a fresh game: what the player gets back.
int hintsAfterARestart(const doubles::MemoryStore& left) {
    PlayDriver again;
    again.game->store.ints = left.ints;
    again.game->store.strings = left.strings;
    return again.open(CAT, 0).hintRemainCount;
}

// The clear of a bonus stage stores its 3 hints at the clear, not 2 s later when the result
// shows them: a quit during the animation loses nothing.
TEST(PlaySaving, AClearIsStoredWholeBeforeItsAnimation) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, BONUS_STAGE);
    d.placeRemaining();  // the clear happened; the result animation has just begun
    ASSERT_FALSE(m.resultObj->active);
    doubles::MemoryStore& s = d.game->store;
    EXPECT_EQ(s.getString("DATA_SCORE_CAT_0", ""), "0,0,0,0,1,0,0,0,0,0");
    EXPECT_EQ(s.getString(Const::DATA_BONUS_HINT, ""), "5");
    EXPECT_EQ(s.getInt(Const::DATA_HINT_COUNT, 0), 8);
    EXPECT_EQ(s.getInt(Const::DATA_CLEAR_COUNT, 0), 1);
    EXPECT_EQ(s.getInt("DATA_LATEST_STAGE_CAT_0", 0), 5);
    EXPECT_EQ(m.hintBadgeText->text->value, "5");  // the badge shows the hints later
    EXPECT_EQ(hintsAfterARestart(s), 8);

    const int commits = d.game->store.commits;
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_EQ(m.hintBadgeText->text->value, "8");
    EXPECT_EQ(m.hintRemainCount, 8);
    EXPECT_EQ(d.game->store.commits, commits);  // the animation writes nothing
}

// A hint's count and its placement are stored at the tap, together.
TEST(PlaySaving, AHintIsStoredWithItsPlacementAtTheTap) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, FOUR_PIECES);
    const int commits = d.game->store.commits;
    d.pressButton(*m.hintBtn);
    ASSERT_TRUE(m.historyList.empty());
    EXPECT_EQ(d.game->store.commits, commits + 1);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, 0), 4);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_USE, 0), 1);
    const std::string stored = d.game->store.getString(Const::DATA_DEF_PANEL_INFO, "");
    EXPECT_EQ(m.stageIndexArray[9], Const::PANEL_KBN_NONE);  // not placed on screen yet

    d.game->runFor(0.5f);  // the placement shows what was stored
    EXPECT_EQ(stored, joinIntList(m.stageIndexArray));
    EXPECT_EQ(d.game->store.commits, commits + 1);
}

// The free first hint of levels 7 to 10 is stored when it starts, too.
TEST(PlaySaving, TheFreeFirstHintIsStoredWhenItStarts) {
    PlayDriver d;
    GameMgr& m = d.open(6, 0, false);
    d.game->runFor(2.05f);  // the intro, up to the free hint's first frame
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_USE, 0), 1);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, 5), 5);
    const std::string stored = d.game->store.getString(Const::DATA_DEF_PANEL_INFO, "");
    EXPECT_FALSE(stored.empty());
    d.game->runFor(1.0f);
    EXPECT_EQ(stored, joinIntList(m.stageIndexArray));
}

// A full disk during play: the clear is kept, the player is told once, and once there is
// room again the clear is written; nothing is lost.
TEST(PlaySaving, AFullDiskDuringPlayLosesNoClear) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        PlayDriver d;
        d.game->system.japanese = japanese;
        GameMgr& m = d.open(CAT, BONUS_STAGE);
        d.game->store.failWrites = true;
        d.placeRemaining();
        const Node* notice = d.game->director.notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->find("text")->text->value, PendingWritesStore::troubleText(japanese));
        d.game->runFor(PlayDriver::RESULT);
        EXPECT_EQ(d.game->store.getString("DATA_SCORE_CAT_0", ""), "0,0,0,0,0,0,0,0,0,0");
        EXPECT_EQ(m.hintRemainCount, 8);  // the game goes on as it should
        EXPECT_EQ(d.game->services.store.getString("DATA_SCORE_CAT_0", ""), "0,0,0,0,1,0,0,0,0,0");

        // Sharing while still full: one toast only.
        d.pressButton(*m.rTweetBtn);
        d.game->runFor(5.0f);
        EXPECT_EQ(d.game->director.notice(), nullptr);  // gone by itself
        int toldLines = 0;
        for (const std::string& line : d.game->log.lines) toldLines += line.find("cannot write now") != std::string::npos;
        EXPECT_EQ(toldLines, 1);

        d.game->store.failWrites = false;
        d.game->runFor(1.1f);  // the next retry
        EXPECT_EQ(d.game->store.getString("DATA_SCORE_CAT_0", ""), "0,0,0,0,1,0,0,0,0,0");
        EXPECT_EQ(d.game->store.getString(Const::DATA_BONUS_HINT, ""), "5");
        EXPECT_EQ(d.game->store.getInt("DATA_LATEST_STAGE_CAT_0", 0), 5);
        EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, 0), m.hintRemainCount);
        EXPECT_EQ(d.game->director.notice(), nullptr);
    }
}

// The stage chosen on the command line reaches the play screen through the store, also
// when the store cannot write it.
TEST(PlaySaving, AStageChosenOnAFullDiskIsTheOneThatOpens) {
    PlayDriver d;
    d.game->store.failWrites = true;
    EXPECT_FALSE(chooseStage(d.game->services.store, 2, 4));
    d.game->start("GameScene");
    d.game->runFor(PlayDriver::INTRO);
    EXPECT_EQ(d.mgr().selCategoryNo, 2);
    EXPECT_EQ(d.mgr().selStageNo, 4);
    EXPECT_EQ(d.mgr().categoryClearArray.size(), 25u);
}

}  // namespace
}  // namespace tangrelle::scenario
