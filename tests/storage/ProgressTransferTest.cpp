/*
 * Moves progress between in-memory stores by way of a transfer code and checks that importing adds
 * to what a store holds instead of replacing it. The usual path is readSnapshot on a source,
 * encodeTransferCode, then importTransferCode into a target, whose keys and ImportOutcome are
 * compared with hand-worked unions; mergeProgress is also tested directly on two snapshots.
 * playedStore supplies the common starting state, so many expected numbers below derive from its
 * six clears, one bonus and eight hints. The refusal and failed-write cases check that the target
 * stays as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/ProgressTransfer.h"
#include "support/ServiceDoubles.h"

namespace tangrelle {
namespace {

using doubles::MemoryStore;

// A store as the game leaves it after some play: tutorial done, level 1 (index 0) cleared
// up to stage 6, the bonus of stage 5 taken, 8 hints, music off, a hint board of the stage
// being played.
MemoryStore playedStore() {
    MemoryStore store;
    initialiseProgress(store);
    // 2 reads back as tutorialDone; 1 means set up with the tutorial still to do.
    store.setInt(Const::DATA_INIT, 2);
    store.setString(scoreKey(0), "1,1,1,1,1,1,0,0,0,0");
    // The clears fill indices 0 to 5, so the next stage is index 6. A completed level holds -1
    // instead.
    store.setInt(latestKey(0), 6);
    store.setString(Const::DATA_BONUS_HINT, "5");
    store.setInt(Const::DATA_HINT_COUNT, 8);
    store.setInt(Const::DATA_SOUND_BGM, 0);
    store.setString(Const::DATA_DEF_PANEL_INFO, "0,1,2,3");
    store.setInt(Const::DATA_HINT_USE, 1);
    return store;
}

TEST(ProgressTransfer, ReadsTheStoredProgress) {
    MemoryStore store = playedStore();
    store.setString(Const::DATA_BONUS_HINT, "10,0,5,7,10");   // damaged, a non-bonus stage, repeats
    const ProgressSnapshot s = readSnapshot(store);
    EXPECT_EQ(s.levels[0].clearCodes, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s.levels[0].latest, 6);
    // 0 and 7 drop out, the second 10 counts once, and the rest comes back ascending although 10
    // was stored first. The order matters because vectors compare element by element.
    EXPECT_EQ(s.bonusStages, (std::vector<int>{5, 10}));
    EXPECT_EQ(s.hints, 8);
    EXPECT_TRUE(s.tutorialDone);
    EXPECT_FALSE(s.music);
    EXPECT_TRUE(s.effects);

    // A store never opened reads as a new player's, and reading writes nothing.
    MemoryStore empty;
    const ProgressSnapshot fresh = readSnapshot(empty);
    EXPECT_EQ(fresh.levels.size(), 12u);
    EXPECT_EQ(totalCleared(fresh.levels), 0);
    // No count is stored here, so the 5 is the default that readSnapshot supplies.
    EXPECT_EQ(fresh.hints, 5);
    EXPECT_FALSE(fresh.tutorialDone);
    EXPECT_TRUE(fresh.music && fresh.effects);
    EXPECT_TRUE(empty.ints.empty() && empty.strings.empty());
}

TEST(ProgressTransfer, MergeIsAUnionThatLosesNothing) {
    MemoryStore a = playedStore();
    ProgressSnapshot stored = readSnapshot(a);
    ProgressSnapshot code = readSnapshot(a);
    code.levels[0].clearCodes = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    code.levels[0].latest = 2;
    code.levels[3].clearCodes.back() = 1;
    // A plain maximum would rank -1 below every stage index, so the merge has to treat it
    // specially.
    code.levels[3].latest = -1;
    code.bonusStages = {10};
    // The merge takes the larger count because a sum would hand out more hints each time the same
    // code was entered.
    code.hints = 3;
    code.tutorialDone = false;
    code.music = true;
    code.effects = false;

    const ProgressSnapshot m = mergeProgress(stored, code);
    EXPECT_EQ(m.levels[0].clearCodes, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(m.levels[0].latest, 6);           // the further of 6 and 2
    EXPECT_EQ(m.levels[3].latest, -1);          // complete is furthest
    EXPECT_EQ(m.levels[3].clearCodes.back(), 1);
    EXPECT_EQ(m.bonusStages, (std::vector<int>{5, 10}));
    EXPECT_EQ(m.hints, 8);                      // the larger count, not 11
    EXPECT_TRUE(m.tutorialDone);                // done in either
    EXPECT_TRUE(m.music);                       // the switches are the code's
    EXPECT_FALSE(m.effects);

    // The other way round gives the same progress (the switches aside).
    ProgressSnapshot back = mergeProgress(code, stored);
    // mergeProgress takes the switches from its second argument, so back carries the stored ones.
    // Copying m's over them lets the comparison of whole snapshots cover the remaining fields.
    back.music = m.music;
    back.effects = m.effects;
    EXPECT_EQ(back, m);
}

TEST(ProgressTransfer, ImportWritesTheUnionAndTwiceGivesNothingMore) {
    MemoryStore source;
    initialiseProgress(source);
    source.setString(scoreKey(0), "1,1,1,1,1,1,1,1,1,1");
    source.setInt(latestKey(0), -1);
    source.setString(scoreKey(1), "1,1,1,1,1,0,0,0,0,0");
    source.setInt(latestKey(1), 5);
    source.setString(Const::DATA_BONUS_HINT, "15,10");
    source.setInt(Const::DATA_HINT_COUNT, 12);
    source.setInt(Const::DATA_INIT, 2);
    source.setInt(Const::DATA_SOUND_SE, 0);
    const std::string code = encodeTransferCode(readSnapshot(source));

    MemoryStore target = playedStore();
    ImportOutcome outcome;
    ASSERT_EQ(importTransferCode(target, code, outcome), TransferError::None);
    EXPECT_TRUE(outcome.saved);
    // Level 0 goes from 6 clears to 10 and level 1 from none to 5.
    EXPECT_EQ(outcome.newClears, 4 + 5);
    EXPECT_EQ(outcome.newBonusStages, 2);
    EXPECT_EQ(outcome.hintsBefore, 8);
    EXPECT_EQ(outcome.hintsAfter, 12);
    EXPECT_EQ(target.getString(scoreKey(0), ""), "1,1,1,1,1,1,1,1,1,1");
    EXPECT_EQ(target.getInt(latestKey(0), 0), -1);
    EXPECT_EQ(target.getString(scoreKey(1), ""), "1,1,1,1,1,0,0,0,0,0");
    EXPECT_EQ(target.getInt(latestKey(1), 0), 5);
    // The 5 already on the target stays in front, and the new stages follow in ascending order
    // although the source listed 15 before 10.
    EXPECT_EQ(target.getString(Const::DATA_BONUS_HINT, ""), "5,10,15");   // stored order first
    EXPECT_EQ(target.getInt(Const::DATA_HINT_COUNT, 0), 12);
    // 10 clears in level 0 plus 5 in level 1. playedStore writes its clear list without updating
    // this count, so adding the 9 new clears to the stored number would fall short; the total has
    // to come from the merged lists.
    EXPECT_EQ(target.getInt(Const::DATA_CLEAR_COUNT, 0), 15);
    EXPECT_EQ(target.getInt(Const::DATA_INIT, 0), 2);
    // The default of -1 tells a missing key apart from either switch position.
    EXPECT_EQ(target.getInt(Const::DATA_SOUND_BGM, -1), 1);   // from the code
    EXPECT_EQ(target.getInt(Const::DATA_SOUND_SE, -1), 0);
    // The stage being played on this device keeps its hint board.
    EXPECT_EQ(target.getString(Const::DATA_DEF_PANEL_INFO, ""), "0,1,2,3");
    EXPECT_EQ(target.getInt(Const::DATA_HINT_USE, 0), 1);

    // Copies of the whole maps, so the second import is caught if it adds or alters a key that no
    // check here names.
    const auto ints = target.ints;
    const auto strings = target.strings;
    ImportOutcome again;
    ASSERT_EQ(importTransferCode(target, code, again), TransferError::None);
    EXPECT_EQ(again.newClears, 0);
    EXPECT_EQ(again.newBonusStages, 0);
    EXPECT_EQ(again.hintsAfter, 12);
    EXPECT_EQ(target.ints, ints);
    EXPECT_EQ(target.strings, strings);
}

TEST(ProgressTransfer, ImportIntoANewStoreSkipsTheFirstRun) {
    MemoryStore source = playedStore();
    MemoryStore fresh;
    ImportOutcome outcome;
    ASSERT_EQ(importTransferCode(fresh, encodeTransferCode(readSnapshot(source)), outcome), TransferError::None);
    EXPECT_EQ(fresh.getInt(Const::DATA_INIT, 0), 2);
    // Levels without a clear must get their full-length list too, not just those the code has
    // progress for.
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo)
        EXPECT_EQ(parseIntList(fresh.getString(scoreKey(catNo), "")).size(),
                  static_cast<size_t>(Const::retMondaiCount(catNo)));
    // The new store contributes only defaults, so the union equals the source; for hints, the
    // larger of 5 and 8 is 8.
    EXPECT_EQ(readSnapshot(fresh), readSnapshot(source));

    // A code whose tutorial is not done still marks the new store as set up.
    MemoryStore beginner, other;
    ASSERT_EQ(importTransferCode(other, encodeTransferCode(readSnapshot(beginner)), outcome), TransferError::None);
    EXPECT_EQ(other.getInt(Const::DATA_INIT, 0), 1);
}

TEST(ProgressTransfer, RefusedCodesChangeNothing) {
    MemoryStore source = playedStore();
    const std::string good = encodeTransferCode(readSnapshot(source));
    std::string changed = good;
    // Picks a letter that differs from the present one whatever that is, so the length and
    // alphabet stay valid and only the content is wrong.
    changed[1] = changed[1] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {std::string(), good.substr(0, good.size() - 3), changed, std::string(2000, '7'),
                                   std::string("????"), std::string("ZZZZ-ZZZZ-ZZZZ")}) {
        SCOPED_TRACE(bad);
        MemoryStore store = playedStore();
        const auto ints = store.ints;
        const auto strings = store.strings;
        const int commits = store.commits;
        ImportOutcome outcome;
        // The reason for refusal differs between these texts, so the check is only that there is
        // one.
        EXPECT_NE(importTransferCode(store, bad, outcome), TransferError::None);
        EXPECT_EQ(store.ints, ints);
        EXPECT_EQ(store.strings, strings);
        // Rewriting the same values would leave both maps equal, but the commit counter would
        // still move.
        EXPECT_EQ(store.commits, commits);
    }
}

TEST(ProgressTransfer, AFullDiskKeepsTheImportForLater) {
    MemoryStore store = playedStore();
    store.failWrites = true;
    MemoryStore source;
    // 40 is above the stored 8, so the import has a change to write and the failure can show.
    source.setInt(Const::DATA_HINT_COUNT, 40);
    ImportOutcome outcome;
    // The code itself is good, so the result is None; the failed write is reported separately
    // through outcome.saved. Callers have to look at both.
    ASSERT_EQ(importTransferCode(store, encodeTransferCode(readSnapshot(source)), outcome), TransferError::None);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), 8);   // all or nothing
}

}  // namespace
}  // namespace tangrelle
