// The game's store over a store that fails on demand (a full disk): nothing the game wrote
// may be lost, and what is written in the end must be whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/PendingWritesStore.h"
#include "support/ServiceDoubles.h"

namespace tangrelle {
namespace {

using doubles::CaptureLog;
using doubles::MemoryStore;

struct Fixture {
    MemoryStore disk;
    CaptureLog log;
    int told = 0;
    PendingWritesStore store{disk, log, [this] { ++told; }};
};

TEST(PendingWritesStore, FailedWritesAreKeptReadBackAndWrittenWhenTheDiskIsBack) {
    Fixture f;
    f.disk.setString("DATA_SCORE_CAT_0", "0,0");
    f.disk.setInt("DATA_SOUND_SE", 1);
    f.disk.failWrites = true;

    EXPECT_FALSE(f.store.setString("DATA_SCORE_CAT_0", "1,0"));
    EXPECT_FALSE(f.store.setInt("DATA_HINT_COUNT", 8));
    EXPECT_FALSE(f.store.deleteKey("DATA_SOUND_SE"));
    EXPECT_FALSE(f.store.flush());
    // The game reads its own values back; the disk still has the old ones.
    EXPECT_EQ(f.store.getString("DATA_SCORE_CAT_0", ""), "1,0");
    EXPECT_EQ(f.store.getInt("DATA_HINT_COUNT", 5), 8);
    EXPECT_EQ(f.store.getString("DATA_HINT_COUNT", "kind"), "kind");  // kinds stay apart
    EXPECT_EQ(f.store.getInt("DATA_SOUND_SE", 7), 7);
    EXPECT_FALSE(f.store.contains("DATA_SOUND_SE"));
    EXPECT_TRUE(f.store.contains("DATA_HINT_COUNT"));
    EXPECT_EQ(f.disk.getString("DATA_SCORE_CAT_0", ""), "0,0");
    EXPECT_EQ(f.store.pendingCount(), 3u);
    EXPECT_EQ(f.told, 1);  // the player is told once, not per write

    f.disk.failWrites = false;
    const int commits = f.disk.commits;
    EXPECT_TRUE(f.store.flush());
    EXPECT_EQ(f.disk.commits, commits + 1);  // all of it in one transaction
    EXPECT_EQ(f.disk.getString("DATA_SCORE_CAT_0", ""), "1,0");
    EXPECT_EQ(f.disk.getInt("DATA_HINT_COUNT", 5), 8);
    EXPECT_FALSE(f.disk.has("DATA_SOUND_SE"));
    EXPECT_EQ(f.store.pendingCount(), 0u);
    EXPECT_TRUE(f.log.contains("settings store: the progress kept in memory is saved now"));

    // Trouble again later: no second toast in the same run.
    f.disk.failWrites = true;
    EXPECT_FALSE(f.store.setInt("DATA_HINT_COUNT", 9));
    EXPECT_EQ(f.told, 1);
}

TEST(PendingWritesStore, ANewWriteTakesWhatWaitsWithIt) {
    Fixture f;
    f.disk.failWrites = true;
    f.store.setString("DATA_SCORE_CAT_0", "1,0");
    f.disk.failWrites = false;
    // The next write succeeds only together with the older one: the disk never holds the
    // newer value without it.
    EXPECT_TRUE(f.store.setInt("DATA_LATEST_STAGE_CAT_0", 1));
    EXPECT_EQ(f.disk.getString("DATA_SCORE_CAT_0", ""), "1,0");
    EXPECT_EQ(f.disk.getInt("DATA_LATEST_STAGE_CAT_0", 0), 1);
    EXPECT_EQ(f.store.pendingCount(), 0u);
}

TEST(PendingWritesStore, ATransactionThatFailsIsKeptWhole) {
    struct Case {
        const char* what;
        bool failFromStart;       // the transaction cannot even begin
        int writesBeforeFailure;  // else: it fails after this many writes
    };
    const Case cases[] = {{"refused at the start", true, -1}, {"fails half way", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.disk.setString("list", "1");
        f.disk.failWrites = c.failFromStart;
        f.disk.writesBeforeFailure = c.writesBeforeFailure;
        int bodyRuns = 0;
        const bool ok = f.store.transaction([&](SettingsStore& tx) {
            ++bodyRuns;
            // Read, modify, write: the reads see the store and the body's own writes.
            tx.setString("list", tx.getString("list", "") + ",2");
            tx.setInt("count", tx.getInt("count", 0) + 1);
            tx.setString("list", tx.getString("list", "") + ",3");
            tx.deleteKey("gone");
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(bodyRuns, 1);
        EXPECT_EQ(f.disk.getString("list", ""), "1");  // nothing of it on the disk
        EXPECT_FALSE(f.disk.has("count"));
        EXPECT_EQ(f.store.getString("list", ""), "1,2,3");
        EXPECT_EQ(f.store.getInt("count", 0), 1);

        f.disk.failWrites = false;
        f.disk.writesBeforeFailure = -1;
        // A later transaction reads what waits and writes it with its own changes.
        EXPECT_TRUE(f.store.transaction(
            [](SettingsStore& tx) { tx.setString("list", tx.getString("list", "") + ",4"); }));
        EXPECT_EQ(f.disk.getString("list", ""), "1,2,3,4");
        EXPECT_EQ(f.disk.getInt("count", 0), 1);
    }
}

TEST(PendingWritesStore, DeleteAllWhileTheDiskIsFull) {
    Fixture f;
    f.disk.setInt("DATA_INIT", 2);
    f.disk.setString("DATA_SCORE_CAT_0", "1");
    f.disk.failWrites = true;
    EXPECT_FALSE(f.store.deleteAll());
    EXPECT_FALSE(f.store.setInt("DATA_HINT_COUNT", 5));
    EXPECT_EQ(f.store.getInt("DATA_INIT", 0), 0);       // wiped as far as the game sees
    EXPECT_FALSE(f.store.contains("DATA_SCORE_CAT_0"));
    EXPECT_EQ(f.store.getInt("DATA_HINT_COUNT", 0), 5);
    f.disk.failWrites = false;
    EXPECT_TRUE(f.store.flush());
    EXPECT_FALSE(f.disk.has("DATA_INIT"));
    EXPECT_FALSE(f.disk.has("DATA_SCORE_CAT_0"));
    EXPECT_EQ(f.disk.getInt("DATA_HINT_COUNT", 0), 5);
}

TEST(PendingWritesStore, TroubleTextInBothLanguages) {
    EXPECT_EQ(PendingWritesStore::troubleText(false), "Progress cannot be saved right now");
    EXPECT_EQ(PendingWritesStore::troubleText(true), "いまは進行状況を保存できません");
}

}  // namespace
}  // namespace tangrelle
