// The data folder or its files taken away while the game runs, and two copies of the game
// writing one file: nothing written is lost and no count is taken from a stale copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/PendingWritesStore.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/SqliteStore.h"
#include "support/ServiceDoubles.h"
#include "support/TempDir.h"
#include "rules/Const.h"
#include "storage/Progress.h"

namespace tangrelle {
namespace {

namespace fs = std::filesystem;
using doubles::CaptureLog;

class TempDir : public support::TempDir {
public:
    TempDir() : support::TempDir("tangrelle-removed") {}
};

std::unique_ptr<SqliteStore> openStore(const std::string& dir, Log& log) {
    std::string error;
    auto store = SqliteStore::open(dir, log, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// What the file on disk holds, read by a store of its own.
struct OnDisk {
    int32_t count;
    std::string text;
    bool hasOld;
};
OnDisk readBack(const std::string& dir) {
    CaptureLog log;
    auto store = openStore(dir, log);
    if (!store) return {-1, "", false};
    return {store->getInt("COUNT", -1), store->getString("TEXT", ""), store->contains("OLD")};
}

// The file or the whole folder removed under an open store: the next write (or a flush)
// makes them again with every key the old file held, the new write included, and says so.
TEST(RemovedSettingsFile, IsMadeAgainWithEverythingItHeld) {
    struct Case {
        const char* what;
        std::string removed;  // relative to the data folder; "" for the folder itself
        bool byFlush;         // noticed by flush() instead of a write
    };
    const Case cases[] = {
        {"the folder", "", false},
        {"settings.db alone", "settings.db", false},
        {"settings.db and its journal files", "settings.db*", false},
        {"the folder, noticed at quit", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir parent;
        const std::string dir = parent.file("data");
        CaptureLog log;
        auto store = openStore(dir, log);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("OLD", 1));
        ASSERT_TRUE(store->setString("TEXT", "kept"));
        ASSERT_TRUE(store->setInt("COUNT", 4));
        if (c.removed.empty()) {
            fs::remove_all(dir);
        } else {
            for (const char* suffix : {"", "-wal", "-shm"})
                if (c.removed.back() == '*' || !*suffix) fs::remove(dir + "/settings.db" + suffix);
        }
        if (c.byFlush) {
            EXPECT_TRUE(store->flush());
        } else {
            EXPECT_TRUE(store->setInt("COUNT", 5));
        }
        EXPECT_TRUE(fs::exists(dir + "/settings.db"));
        EXPECT_EQ(store->getInt("COUNT", -1), c.byFlush ? 4 : 5);
        const OnDisk disk = readBack(dir);
        EXPECT_EQ(disk.count, c.byFlush ? 4 : 5);
        EXPECT_EQ(disk.text, "kept");
        EXPECT_TRUE(disk.hasOld);
        bool said = false;
        for (const std::string& line : log.lines) said |= line.find("was removed while the game ran") != std::string::npos;
        EXPECT_TRUE(said);
        // Later writes go to the new file as usual.
        EXPECT_TRUE(store->transaction([](SettingsStore& tx) { tx.setInt("COUNT", 6); }));
        EXPECT_EQ(readBack(dir).count, 6);
    }
}

// While the folder cannot be made again (a file stands in its place), the writes wait in
// memory with the notice; once it can, the first write brings back the old keys and all
// that waited.
TEST(RemovedSettingsFile, WaitsInMemoryUntilTheFolderCanBeMadeAgain) {
    TempDir parent;
    const std::string dir = parent.file("data");
    CaptureLog log;
    auto sqlite = openStore(dir, log);
    ASSERT_NE(sqlite, nullptr);
    int told = 0;
    PendingWritesStore store(*sqlite, log, [&] { ++told; });
    ASSERT_TRUE(store.setInt("OLD", 1));
    fs::remove_all(dir);
    std::ofstream(dir) << "in the way\n";

    ClearState state{readLevelProgress(store, 2).clearCodes, {}, 0, 0};
    const ClearOutcome outcome = recordClear(store, 2, 0, state);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(store.setInt("LATER", 7));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.getInt("OLD", 0), 1);  // the old file is still read
    EXPECT_EQ(store.getInt(Const::DATA_CLEAR_COUNT, 0), 1);
    EXPECT_FALSE(store.flush());

    fs::remove(dir);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.pendingCount(), 0u);
    CaptureLog readLog;
    auto disk = openStore(dir, readLog);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->getInt("OLD", 0), 1);
    EXPECT_EQ(disk->getInt("LATER", 0), 7);
    EXPECT_EQ(disk->getInt(Const::DATA_CLEAR_COUNT, 0), 1);
    EXPECT_EQ(readLevelProgress(*disk, 2).clearCodes[0], 1);
}

// Two copies of the game on one file, each with the count its screen read at the start:
// every clear counts once, as the count is read inside the clear's own transaction.
TEST(ClearCount, TwoStoresOnOneFileCountEveryClear) {
    TempDir dir;
    CaptureLog log;
    auto first = openStore(dir.path(), log);
    auto second = openStore(dir.path(), log);
    ASSERT_TRUE(first && second);
    initialiseProgress(*first);
    ClearState a{readLevelProgress(*first, 3).clearCodes, {}, 0, 0};
    ClearState b{readLevelProgress(*second, 3).clearCodes, {}, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(recordClear(*first, 3, i, a).saved);
        EXPECT_TRUE(recordClear(*second, 3, 5 + i, b).saved);
    }
    EXPECT_EQ(first->getInt(Const::DATA_CLEAR_COUNT, 0), 10);
    EXPECT_EQ(b.clearCount, 10);
    EXPECT_EQ(readLevelProgress(*second, 3).clearedCount(), 10);
    // A clear of a stage cleared already counts nothing.
    EXPECT_FALSE(recordClear(*first, 3, 7, a).firstClear);
    EXPECT_EQ(second->getInt(Const::DATA_CLEAR_COUNT, 0), 10);
}

// What stands at .lock decides nothing: a folder of that name, or a lock file the player may
// not write, is locked as it is, so the second copy is told the first one runs.
TEST(DataFolderLock, WhatEverStandsAtTheLockPathIsLocked) {
    struct Case { const char* what; bool folder; mode_t mode; };
    const Case cases[] = {
        {"a folder", true, 0755},
        {"a read-only file", false, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file(DataFolderLock::FILE_NAME);
        if (c.folder) fs::create_directory(path);
        else std::ofstream(path) << "";
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::string error;
        DataFolderLock first, second;
        ASSERT_EQ(first.acquire(dir.path(), error), DataFolderLock::Result::Locked) << error;
        EXPECT_EQ(second.acquire(dir.path(), error), DataFolderLock::Result::HeldByAnother);
        EXPECT_NE(error.find("already running"), std::string::npos) << error;
    }
}

// A lock file deleted under the running copy is taken again; when a copy started meanwhile
// took the new one, renewing says so.
TEST(DataFolderLock, ADeletedLockIsTakenAgainOrFoundHeld) {
    TempDir dir;
    const std::string path = dir.file(DataFolderLock::FILE_NAME);
    std::string error;
    DataFolderLock first;
    ASSERT_EQ(first.acquire(dir.path(), error), DataFolderLock::Result::Locked) << error;
    EXPECT_TRUE(first.stillInPlace());
    fs::remove(path);
    EXPECT_FALSE(first.stillInPlace());
    EXPECT_EQ(first.renew(error), DataFolderLock::Result::Locked) << error;
    EXPECT_TRUE(first.stillInPlace());
    DataFolderLock second;
    EXPECT_EQ(second.acquire(dir.path(), error), DataFolderLock::Result::HeldByAnother);

    fs::remove(path);
    ASSERT_EQ(second.acquire(dir.path(), error), DataFolderLock::Result::Locked) << error;
    EXPECT_EQ(first.renew(error), DataFolderLock::Result::HeldByAnother);
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
}

}  // namespace
}  // namespace tangrelle
