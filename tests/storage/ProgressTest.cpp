/*
 * Checks how level progress is first written, read back, changed by clears and wiped, on a store
 * held in memory. initialiseProgress fills the store, readProgress and readLevelProgress turn its
 * strings and numbers into clear lists and a latest stage, and recordClear updates both the store
 * and the lists its caller holds. The clear tests therefore follow one state in two places, and
 * the lists must be carried from one clear to the next for a repeat to be recognised. Stages and
 * levels count from 0, and a latest stage of -1 means the last stage has been passed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"
#include "support/ServiceDoubles.h"

namespace tangrelle {
namespace {

using doubles::MemoryStore;

// The level number goes into the key unpadded. If a key changed, progress saved under the old one
// would read as missing, which means an untouched level.
TEST(StoredKeys, KeyNames) {
    EXPECT_EQ(scoreKey(0), "DATA_SCORE_CAT_0");
    EXPECT_EQ(scoreKey(11), "DATA_SCORE_CAT_11");
    EXPECT_EQ(latestKey(0), "DATA_LATEST_STAGE_CAT_0");
    EXPECT_EQ(latestKey(10), "DATA_LATEST_STAGE_CAT_10");
}

TEST(FirstRun, WritesZeroListsAndMarksTheStore) {
    MemoryStore store;
    const std::vector<LevelProgress> levels = initialiseProgress(store);

    ASSERT_EQ(levels.size(), 12u);
    for (int catNo = 0; catNo < 12; ++catNo) {
        SCOPED_TRACE(catNo);
        const size_t count = static_cast<size_t>(Const::retMondaiCount(catNo));
        // The default "absent" tells a list that was never written from one that was written
        // empty.
        const std::string list = store.getString(scoreKey(catNo), "absent");
        EXPECT_EQ(list.size(), 2 * count - 1);  // "0" per stage joined by ","
        EXPECT_EQ(parseIntList(list), std::vector<int>(count, 0));
        // at() fails on a missing key, while getInt with a default of 0 would hide that the latest
        // stage was never written.
        EXPECT_EQ(store.ints.at(latestKey(catNo)), 0);
        EXPECT_EQ(levels[static_cast<size_t>(catNo)].clearCodes, std::vector<int>(count, 0));
        EXPECT_EQ(levels[static_cast<size_t>(catNo)].latest, 0);
    }
    EXPECT_EQ(store.getString(scoreKey(0), ""), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(store.getInt(Const::DATA_INIT, 0), 1);
    EXPECT_EQ(totalCleared(levels), 0);
    // Only the 12 lists, 12 latest stages and the init flag: the title writes the count.
    EXPECT_EQ(store.strings.size(), 12u);
    EXPECT_EQ(store.ints.size(), 13u);

    // The levels returned by initialiseProgress must match what a fresh read of the store gives,
    // so a caller may use either.
    const std::vector<LevelProgress> reread = readProgress(store);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(reread[i].clearCodes, levels[i].clearCodes);
        EXPECT_EQ(reread[i].latest, levels[i].latest);
    }
}

TEST(NormalReading, DamagedValuesReadSafely) {
    struct Case {
        const char* what;
        const char* list;      // nullptr: key absent
        int latest;            // INT_MIN: key absent
        std::vector<int> codesStart;  // expected first entries; the rest are 0
        int expectedLatest;
    };
    // A latest stage inside the level, or -1, is kept as stored. Anything else falls back to the
    // first stage not cleared: 57 with stages 0 and 1 cleared gives 2, -9 with stage 0 cleared
    // gives 1, and 10 with all ten cleared gives -1.
    const Case cases[] = {
        {"intact", "1,1,0,0,0,0,0,0,0,0", 2, {1, 1, 0}, 2},
        {"non-number counts as not cleared", "1,x,1,,0,0,0,0,0,0", 3, {1, 0, 1, 0}, 3},
        {"unknown code counts as not cleared", "2,1,-1,0,0,0,0,0,0,0", 0, {0, 1, 0}, 0},
        {"short list is padded", "1,1", 2, {1, 1, 0, 0}, 2},
        {"long list is cut", "1,1,1,1,1,1,1,1,1,1,1,1,1", -1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, -1},
        {"missing list", nullptr, 0, {0}, 0},
        {"empty list", "", INT_MIN, {0}, 0},
        {"latest past the level", "1,1,0,0,0,0,0,0,0,0", 57, {1, 1, 0}, 2},
        {"latest below -1", "1,0,0,0,0,0,0,0,0,0", -9, {1, 0}, 1},
        {"latest bad and all cleared", "1,1,1,1,1,1,1,1,1,1", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        // initialiseProgress is not called here, so keys that a case leaves out really are absent
        // when readProgress runs.
        store.setInt(Const::DATA_INIT, 2);
        if (c.list) store.setString(scoreKey(0), c.list);
        // INT_MIN marks the missing key because -1 and 0 are both valid latest stages.
        if (c.latest != INT_MIN) store.setInt(latestKey(0), c.latest);

        const std::vector<LevelProgress> levels = readProgress(store);
        ASSERT_EQ(levels.size(), 12u);
        const LevelProgress& level = levels[0];
        std::vector<int> expected(10, 0);
        // codesStart may hold at most 10 entries, the stage count of level 0; a longer one would
        // be copied past the end of expected.
        std::copy(c.codesStart.begin(), c.codesStart.end(), expected.begin());
        EXPECT_EQ(level.clearCodes, expected);
        EXPECT_EQ(level.latest, c.expectedLatest);
        // Levels whose keys are missing read as untouched.
        EXPECT_EQ(levels[4].clearCodes, std::vector<int>(100, 0));
        EXPECT_EQ(levels[4].latest, 0);
    }
}

TEST(NormalReading, CountsClearedStagesOverAllLevels) {
    MemoryStore store;
    initialiseProgress(store);
    store.setString(scoreKey(0), "1,1,1,0,0,0,0,0,0,0");
    std::vector<int> level9(80, 0);
    // Level 9 has 80 stages, so index 79 checks that the very last entry is counted too.
    level9[79] = 1;
    level9[3] = 1;
    store.setString(scoreKey(9), joinIntList(level9));
    const auto levels = readProgress(store);
    EXPECT_EQ(levels[0].clearedCount(), 3);
    EXPECT_EQ(levels[9].clearedCount(), 2);
    EXPECT_EQ(totalCleared(levels), 5);
}

// recordClear on the play screen's lists, kept in step as the screen keeps them.
ClearOutcome recordClearOn(MemoryStore& store, int catNo, int stage, std::vector<int>& clears,
                           std::vector<int>& bonus) {
    // The 5 is the hint count and the 0 the running clear count. Both start afresh on each call
    // and just the two lists carry over, so the counts stored after several clears through this
    // helper do not add up.
    ClearState state{clears, bonus, 5, 0};
    const ClearOutcome outcome = recordClear(store, catNo, stage, state);
    // Without copying the lists back, the next call would take a repeated clear for a first one
    // and grant its bonus again.
    clears = state.categoryClearArray;
    bonus = state.bonusList;
    return outcome;
}

// The play screen's view of the store for one level.
struct PlayFixture {
    MemoryStore store;
    // These lists are read once, in the constructor. A test that changes the store directly must
    // also update them, or the next clear works from the old contents.
    std::vector<int> clears;
    std::vector<int> bonus;

    explicit PlayFixture(int catNo) {
        // Must come before the reads below, so that the lists start from the zeros it writes.
        initialiseProgress(store);
        clears = readLevelProgress(store, catNo).clearCodes;
        bonus = readBonusList(store);
        store.setInt(Const::DATA_HINT_USE, 2);
        store.setString(Const::DATA_DEF_PANEL_INFO, "1,2,3");
    }
    ClearOutcome clear(int catNo, int stage) {
        // Both keys are set again before the clear, so finding them gone afterwards shows that
        // this clear removed them. catNo has to be the level given to the constructor, since
        // clears holds that level's list.
        store.setInt(Const::DATA_HINT_USE, 1);
        store.setString(Const::DATA_DEF_PANEL_INFO, "1,2");
        return recordClearOn(store, catNo, stage, clears, bonus);
    }
};

TEST(RecordClear, FirstClearOfTheLatestStage) {
    PlayFixture play(2);
    const ClearOutcome outcome = play.clear(2, 0);

    EXPECT_TRUE(outcome.firstClear);
    EXPECT_FALSE(outcome.bonusGranted);
    EXPECT_FALSE(outcome.levelComplete);
    EXPECT_EQ(outcome.nextStage, 1);
    EXPECT_FALSE(play.store.has(Const::DATA_DEF_PANEL_INFO));
    EXPECT_FALSE(play.store.has(Const::DATA_HINT_USE));
    std::vector<int> expected(25, 0);
    expected[0] = 1;
    EXPECT_EQ(play.store.getString(scoreKey(2), ""), joinIntList(expected));
    EXPECT_EQ(play.clears, expected);
    // The default 99 is no stage of this level, so a missing key cannot pass for the expected
    // value.
    EXPECT_EQ(play.store.getInt(latestKey(2), 99), 1);
    EXPECT_EQ(play.store.getString(Const::DATA_BONUS_HINT, "absent"), "absent");
    // The running count is stored with the clear (the title recounts it from the lists).
    EXPECT_EQ(play.store.getInt(Const::DATA_CLEAR_COUNT, -9), 1);
}

TEST(RecordClear, RepeatedClearKeepsTheListButStillMovesTheLatest) {
    PlayFixture play(0);
    play.clear(0, 9);  // last stage: latest -1
    EXPECT_EQ(play.store.getInt(latestKey(0), 99), -1);
    play.clear(0, 3);
    EXPECT_EQ(play.store.getInt(latestKey(0), 99), 4);

    // Mark the stored list so a rewrite would show.
    play.store.setString(scoreKey(0), "sentinel");
    // Stage 6 lies beyond the stage after 3, so the check below shows that a repeated clear can
    // also move the latest stage back, from 6 to 4.
    play.store.setInt(latestKey(0), 6);
    // The repeat is recognised from play.clears, where stage 3 is already 1; the stored "sentinel"
    // plays no part in it.
    ClearOutcome again = play.clear(0, 3);
    EXPECT_FALSE(again.firstClear);
    EXPECT_EQ(again.nextStage, 4);
    EXPECT_EQ(play.store.getString(scoreKey(0), ""), "sentinel");
    EXPECT_EQ(play.store.getInt(latestKey(0), 99), 4);  // stage 4 is still not cleared
    EXPECT_FALSE(play.store.has(Const::DATA_DEF_PANEL_INFO));

    // Just stages 3 and 9 are cleared by now, yet the level counts as complete: levelComplete goes
    // with clearing the last stage, not with the number of cleared stages.
    ClearOutcome last = play.clear(0, 9);
    EXPECT_FALSE(last.firstClear);
    EXPECT_TRUE(last.levelComplete);
    EXPECT_EQ(last.nextStage, -1);
    EXPECT_EQ(play.store.getInt(latestKey(0), 99), -1);
    EXPECT_EQ(play.store.getString(scoreKey(0), ""), "sentinel");
}

TEST(RecordClear, NextStageAlreadyClearedLeavesTheLatestAlone) {
    PlayFixture play(1);
    play.clear(1, 5);
    // Clearing stage 5 moved the latest stage to 6. Setting it to 2 gives a value that a wrong
    // update to 5 would visibly replace.
    play.store.setInt(latestKey(1), 2);
    const ClearOutcome outcome = play.clear(1, 4);
    // The outcome still names stage 5 as the next one, although it is already cleared; just the
    // stored latest stage is left alone.
    EXPECT_EQ(outcome.nextStage, 5);
    EXPECT_EQ(play.store.getInt(latestKey(1), 99), 2);
}

TEST(RecordClear, BonusStagesGiveTheirHintsOnce) {
    PlayFixture play(0);
    EXPECT_TRUE(play.bonus.empty());  // "" is no entries, not one empty entry

    EXPECT_FALSE(play.clear(0, 3).bonusGranted);
    EXPECT_EQ(play.store.getString(Const::DATA_BONUS_HINT, "absent"), "absent");

    EXPECT_TRUE(play.clear(0, 4).bonusGranted);
    // The list holds stage numbers counted from 1 across all levels, so stage 4 of level 0 is
    // entered as 5.
    EXPECT_EQ(play.store.getString(Const::DATA_BONUS_HINT, ""), "5");
    EXPECT_FALSE(play.clear(0, 4).bonusGranted);
    EXPECT_EQ(play.store.getString(Const::DATA_BONUS_HINT, ""), "5");

    EXPECT_TRUE(play.clear(0, 9).bonusGranted);
    EXPECT_EQ(play.store.getString(Const::DATA_BONUS_HINT, ""), "5,10");

    // A stage that gave its bonus in an earlier run (list read from the store).
    PlayFixture later(4);
    later.store.setString(Const::DATA_BONUS_HINT, "5,10,75");
    // The fixture read the bonus list before the line above stored this one, so it has to be read
    // again.
    later.bonus = readBonusList(later.store);
    later.clears[4] = 1;  // already cleared, too
    // Stage 4 of level 4 has the number 75, already in the list, so nothing is granted. Stage 9
    // has the number 80, which is new and is appended.
    EXPECT_FALSE(later.clear(4, 4).bonusGranted);
    EXPECT_TRUE(later.clear(4, 9).bonusGranted);
    EXPECT_EQ(later.store.getString(Const::DATA_BONUS_HINT, ""), "5,10,75,80");
}

TEST(RecordClear, ShortOrMissingClearListNeverIndexesOutOfRange) {
    struct Case {
        std::vector<int> clears;
        int stage;
    };
    // The case {1, 1, 1} with stage 2 is the repeated clear; in the others the stage is 0 or lies
    // beyond the list, which counts as not cleared.
    const Case cases[] = {{{}, 0}, {{}, 9}, {{0, 0, 0}, 5}, {{1, 1, 1}, 2}, {{0}, 0}};
    for (const Case& c : cases) {
        // The store starts empty, so a score key found later can only come from recordClear.
        MemoryStore store;
        std::vector<int> clears = c.clears;
        std::vector<int> bonus;
        const ClearOutcome outcome = recordClearOn(store, 0, c.stage, clears, bonus);
        // The list is padded to the level's ten stages even when the clear is a repeat.
        ASSERT_EQ(clears.size(), 10u);
        EXPECT_EQ(clears[static_cast<size_t>(c.stage)], 1);
        // A repeated clear writes no list; a first clear writes one entry per stage.
        EXPECT_EQ(store.has(scoreKey(0)), outcome.firstClear);
        if (outcome.firstClear) {
            EXPECT_EQ(parseIntList(store.getString(scoreKey(0), "")).size(), 10u);
        }
        EXPECT_EQ(outcome.nextStage, c.stage == 9 ? -1 : c.stage + 1);
    }
}

TEST(RecordClear, StageOutsideTheLevelRecordsNothing) {
    // The places lie just outside the valid ranges: stage -1, stage 10 of ten, stage 100 of a
    // hundred, and levels -1 and 12 of twelve.
    const std::pair<int, int> places[] = {{0, -1}, {0, 10}, {12, 0}, {-1, 0}, {4, 100}};
    for (auto [catNo, stage] : places) {
        MemoryStore store;
        store.setString(Const::DATA_DEF_PANEL_INFO, "1");
        std::vector<int> clears(10, 0), bonus;
        const ClearOutcome outcome = recordClearOn(store, catNo, stage, clears, bonus);
        EXPECT_FALSE(outcome.firstClear);
        EXPECT_FALSE(outcome.bonusGranted);
        // The panel info stored above must be gone as well: a refused clear records nothing but
        // still removes it.
        EXPECT_TRUE(store.ints.empty() && store.strings.empty()) << catNo << "/" << stage;
        EXPECT_EQ(clears, std::vector<int>(10, 0));
    }
}

TEST(Reset, WipesEverythingBackToDefaults) {
    MemoryStore store;
    initialiseProgress(store);
    store.setInt(Const::DATA_HINT_COUNT, 0);
    store.setInt(Const::DATA_SOUND_BGM, 0);
    store.setInt(Const::DATA_SOUND_SE, 0);
    store.setString(Const::DATA_BONUS_HINT, "5");
    resetProgress(store);
    EXPECT_EQ(store.getInt(Const::DATA_INIT, 0), 0);
    // The value passed as default comes back because the key is gone, not because a default was
    // written.
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 5), 5);
    EXPECT_EQ(store.getInt(Const::DATA_SOUND_BGM, 1), 1);
    EXPECT_EQ(store.getInt(Const::DATA_SOUND_SE, 1), 1);
    // This also covers the lists and latest stages from initialiseProgress, which the checks above
    // do not name.
    EXPECT_TRUE(store.ints.empty() && store.strings.empty());
}

// A whole level played through, then read the way the title does on its next opening.
TEST(Progress, ClearingALevelInOrder) {
    MemoryStore store;
    initialiseProgress(store);
    std::vector<int> clears = readLevelProgress(store, 1).clearCodes;
    std::vector<int> bonus = readBonusList(store);
    int running = 0, hints = 0;
    for (int s = 0; s < 10; ++s) {
        // Read before the clear: the latest stage starts at 0 and each clear moves it on by one,
        // so it equals s on every pass.
        EXPECT_EQ(readProgress(store)[1].latest, s);
        const ClearOutcome outcome = recordClearOn(store, 1, s, clears, bonus);
        running += outcome.firstClear;
        // A bonus is worth 3 hints, and stages 4 and 9 grant one each, which makes the 6 expected
        // below.
        hints += outcome.bonusGranted ? 3 : 0;
    }
    const auto levels = readProgress(store);
    EXPECT_EQ(running, 10);
    EXPECT_EQ(hints, 6);
    EXPECT_EQ(levels[1].latest, -1);
    EXPECT_EQ(levels[1].clearedCount(), 10);
    EXPECT_EQ(totalCleared(levels), 10);
    // Level 0 has ten stages, so stage 4 of level 1 has the number 10 + 4 + 1 = 15 and stage 9 the
    // number 20.
    EXPECT_EQ(store.getString(Const::DATA_BONUS_HINT, ""), "15,20");
}

}  // namespace
}  // namespace tangrelle
