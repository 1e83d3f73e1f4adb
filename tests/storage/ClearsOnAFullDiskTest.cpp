#include <gtest/gtest.h>

#include <string>

#include "rules/Const.h"
#include "platform/PendingWritesStore.h"
#include "platform/store/SqliteStore.h"
#include "storage/Progress.h"
#include "support/ServiceDoubles.h"
#include "support/TempDir.h"

namespace tangrelle {
namespace {

using doubles::CaptureLog;

// The whole path of a full disk on the real store: the writes of a clear fail, the game's
// store keeps them and reads them back, and once there is room again one flush writes them
// all, so a reopened file holds the clear.
TEST(SqliteStoreTransaction, ClearsMadeOnAFullDiskAreWrittenOnceThereIsRoom) {
    support::TempDir dir("tangrelle-full-disk");
    CaptureLog log;
    std::string error;
    auto sqlite = SqliteStore::open(dir.path(), log, error);
    ASSERT_NE(sqlite, nullptr) << error;
    int told = 0;
    PendingWritesStore store(*sqlite, log, [&] { ++told; });
    initialiseProgress(store);
    // The file may not grow any more (the limit never goes below its size), and what room
    // is left in its pages is filled up with rows of shrinking size.
    sqlite->limitPagesForTesting(1);
    int fillers = 0;
    for (size_t size : {400u, 50u, 8u, 1u})
        while (sqlite->setString("filler" + std::to_string(fillers), std::string(size, 'f'))) ++fillers;

    ClearState state{readLevelProgress(store, 0).clearCodes, {}, 5, 0};
    ClearOutcome first = recordClear(store, 0, 4, state);
    EXPECT_FALSE(first.saved);
    EXPECT_TRUE(first.bonusGranted);
    ClearOutcome second = recordClear(store, 0, 5, state);
    EXPECT_FALSE(second.saved);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.getString(scoreKey(0), ""), "0,0,0,0,1,1,0,0,0,0");
    EXPECT_EQ(store.getInt(Const::DATA_HINT_COUNT, 0), 8);
    EXPECT_EQ(sqlite->getString(scoreKey(0), ""), "0,0,0,0,0,0,0,0,0,0");  // not on disk yet
    EXPECT_FALSE(store.flush());

    sqlite->limitPagesForTesting(1000);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.pendingCount(), 0u);
    sqlite.reset();
    auto reopened = SqliteStore::open(dir.path(), log, error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->getString(scoreKey(0), ""), "0,0,0,0,1,1,0,0,0,0");
    EXPECT_EQ(reopened->getString(Const::DATA_BONUS_HINT, ""), "5");
    EXPECT_EQ(reopened->getInt(Const::DATA_HINT_COUNT, 0), 8);
    EXPECT_EQ(reopened->getInt(Const::DATA_CLEAR_COUNT, 0), 2);
    EXPECT_EQ(reopened->getInt(latestKey(0), 0), 6);
}

}  // namespace
}  // namespace tangrelle
