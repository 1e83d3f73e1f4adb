// The store updates of first-run setup, a clear and a hint: what they keep, that each is one
// transaction, and that their counts cannot wrap.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/HintStore.h"
#include "storage/Progress.h"
#include "support/ServiceDoubles.h"

namespace tangrelle {
namespace {

using doubles::MemoryStore;

// A store set up by someone else, or whose DATA_INIT is of the wrong kind: first-run setup
// fills in only what is missing, so no clear is wiped.
TEST(FirstRunSetup, WritesOnlyMissingKeysInOneTransaction) {
    struct Case {
        const char* what;
        bool initAsText;         // DATA_INIT stored as the text "2"
        int initInt;             // else this integer (0: absent)
        int expectedInit;
    };
    const Case cases[] = {
        {"DATA_INIT of the wrong kind", true, 0, 1},
        {"DATA_INIT absent", false, 0, 1},
        {"tutorial finished", false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        if (c.initAsText) store.setString(Const::DATA_INIT, "2");
        if (c.initInt) store.setInt(Const::DATA_INIT, c.initInt);
        store.setString(scoreKey(0), "1,1,1,1,0,0,0,0,0,0");
        store.setInt(latestKey(0), 4);
        store.setInt(scoreKey(3), 7);  // a clear list of the wrong kind is kept too
        const int commits = store.commits;

        const std::vector<LevelProgress> levels = initialiseProgress(store);
        EXPECT_EQ(store.commits, commits + 1);
        EXPECT_EQ(store.getString(scoreKey(0), ""), "1,1,1,1,0,0,0,0,0,0");
        EXPECT_EQ(store.getInt(latestKey(0), 0), 4);
        EXPECT_EQ(store.getInt(scoreKey(3), 0), 7);
        EXPECT_EQ(store.getString(scoreKey(5), ""), joinIntList(std::vector<int>(100, 0)));
        EXPECT_EQ(store.getInt(Const::DATA_INIT, 0), c.expectedInit);
        ASSERT_EQ(levels.size(), 12u);
        EXPECT_EQ(levels[0].clearedCount(), 4);  // what the title shows
        EXPECT_EQ(levels[0].latest, 4);
        EXPECT_EQ(levels[3].clearCodes, std::vector<int>(25, 0));
    }
}

TEST(FirstRunSetup, AFailedSetupWritesNothing) {
    MemoryStore store;
    store.writesBeforeFailure = 5;
    initialiseProgress(store);
    EXPECT_TRUE(store.ints.empty());
    EXPECT_TRUE(store.strings.empty());
}

TEST(RecordClear, TheWholeOutcomeIsOneTransaction) {
    MemoryStore store;
    initialiseProgress(store);
    store.setString(Const::DATA_DEF_PANEL_INFO, "1,2");
    store.setInt(Const::DATA_HINT_USE, 1);
    ClearState state{readLevelProgress(store, 0).clearCodes, {}, 5, 0};
    const int commits = store.commits;
    const ClearOutcome outcome = recordClear(store, 0, 4, state);
    EXPECT_EQ(store.commits, commits + 1);
    EXPECT_TRUE(outcome.saved && outcome.firstClear && outcome.bonusGranted);
    EXPECT_EQ(store.getString(scoreKey(0), ""), "0,0,0,0,1,0,0,0,0,0");
    EXPECT_EQ(store.getString(Const::DATA_BONUS_HINT, ""), "5");
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), 8);  // the bonus is stored at the clear
    EXPECT_EQ(store.getInt(Const::DATA_CLEAR_COUNT, 0), 1);
    EXPECT_EQ(store.getInt(latestKey(0), 0), 5);
    EXPECT_FALSE(store.has(Const::DATA_DEF_PANEL_INFO));
    EXPECT_FALSE(store.has(Const::DATA_HINT_USE));
    EXPECT_EQ(state.hintCount, 8);
    EXPECT_EQ(state.clearCount, 1);

    // A store that fails half way through the clear keeps none of it.
    MemoryStore failing;
    initialiseProgress(failing);
    failing.writesBeforeFailure = 3;
    ClearState other{readLevelProgress(failing, 0).clearCodes, {}, 5, 0};
    EXPECT_FALSE(recordClear(failing, 0, 4, other).saved);
    failing.failWrites = false;
    EXPECT_EQ(failing.getString(scoreKey(0), ""), "0,0,0,0,0,0,0,0,0,0");
    EXPECT_FALSE(failing.has(Const::DATA_BONUS_HINT));
    EXPECT_FALSE(failing.has(Const::DATA_HINT_COUNT));
}

// Another writer's clears and bonuses made while this screen was open (the screen's lists
// are from its opening) survive this screen's clear.
TEST(RecordClear, ListsAreReadInsideTheTransaction) {
    MemoryStore store;
    initialiseProgress(store);
    ClearState screen{readLevelProgress(store, 1).clearCodes, readBonusList(store), 5, 0};
    // Meanwhile: stage 2 of the same level cleared, a bonus given and hints spent elsewhere.
    store.setString(scoreKey(1), "0,0,1,0,0,0,0,0,0,0");
    store.setString(Const::DATA_BONUS_HINT, "5");
    store.setInt(Const::DATA_HINT_COUNT, 1);

    const ClearOutcome outcome = recordClear(store, 1, 4, screen);
    EXPECT_TRUE(outcome.firstClear);
    EXPECT_EQ(store.getString(scoreKey(1), ""), "0,0,1,0,1,0,0,0,0,0");
    EXPECT_EQ(store.getString(Const::DATA_BONUS_HINT, ""), "5,15");
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), 4);
    EXPECT_EQ(screen.categoryClearArray, parseIntList("0,0,1,0,1,0,0,0,0,0"));
    EXPECT_EQ(screen.bonusList, (std::vector<int>{5, 15}));
    EXPECT_EQ(screen.hintCount, 4);
}

TEST(Counts, SaturateInsteadOfWrapping) {
    struct Case {
        const char* what;
        int stored;   // DATA_HINT_COUNT before (INT_MIN: absent)
        int delta;
        int expected;
    };
    const Case cases[] = {
        {"bonus at the top", INT_MAX, 3, INT_MAX},
        {"share near the top", INT_MAX - 4, 10, INT_MAX},
        {"reward", INT_MAX - 5, 5, INT_MAX},
        {"plain bonus", 2, 3, 5},
        {"spend the last", 1, -1, 0},
        {"spend with none", 0, -1, 0},
        {"negative stored reads as none", -20, 3, 3},
        {"absent: the screen's count", INT_MIN, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        if (c.stored != INT_MIN) store.setInt(Const::DATA_HINT_COUNT, c.stored);
        EXPECT_EQ(addHints(store, 6, c.delta), c.expected);
        EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, -1), c.expected);
    }
    EXPECT_EQ(addSaturated(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(addSaturated(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(addSaturated(-2, 1), -1);

    // The clear count of a clear at the top, and the bonus hints of the same clear.
    MemoryStore store;
    initialiseProgress(store);
    store.setInt(Const::DATA_HINT_COUNT, INT_MAX);
    ClearState state{readLevelProgress(store, 0).clearCodes, {}, INT_MAX, INT_MAX};
    recordClear(store, 0, 9, state);
    EXPECT_EQ(state.clearCount, INT_MAX);
    EXPECT_EQ(state.hintCount, INT_MAX);
    EXPECT_EQ(store.getInt(Const::DATA_CLEAR_COUNT, 0), INT_MAX);
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), INT_MAX);
}

TEST(HintPlacement, CountAndPlacementAreOneTransaction) {
    MemoryStore store;
    store.setInt(Const::DATA_HINT_COUNT, 3);
    const int commits = store.commits;
    EXPECT_EQ(recordHintPlacement(store, 3, -1, 2, {1, 2, 3, 0}), 2);
    EXPECT_EQ(store.commits, commits + 1);
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), 2);
    EXPECT_EQ(store.getInt(Const::DATA_HINT_USE, 0), 2);
    EXPECT_EQ(store.getString(Const::DATA_DEF_PANEL_INFO, ""), "1,2,3,0");
    // A free hint leaves the count alone.
    EXPECT_EQ(recordHintPlacement(store, 2, 0, 3, {1, 1, 2, 3}), 2);
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), 2);
    EXPECT_EQ(store.getInt(Const::DATA_HINT_USE, 0), 3);
}

}  // namespace
}  // namespace tangrelle
