// The SQLite store under trouble: a prefs table of another shape, a full database, groups
// of writes that must land whole, and a second copy of the game on the same folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/PendingWritesStore.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/PrefsShape.h"
#include "platform/store/SqliteStore.h"
#include "platform/testing/TestServices.h"
#include "../support/TempDir.h"
#include "rules/Const.h"
#include "storage/Progress.h"

namespace tangrelle {
namespace {

namespace fs = std::filesystem;
using testing::CaptureLog;

// Each test's own folder.
class TempDir : public testing::TempDir {
public:
    TempDir() : testing::TempDir("tangrelle-reliable") {}
};

void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

int movedAsideCount(const std::string& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            ++n;
    }
    return n;
}

// Every shape of a prefs table someone could leave behind. A usable one keeps its rows;
// any other is a damaged database: moved aside with a log line, and a fresh store that
// reads and writes both kinds of value.
TEST(SqliteStoreShape, OnlyATableTheStoreCanUseSafelyIsKept) {
    struct Case {
        const char* what;
        const char* sql;  // creates prefs; the progress row is inserted after it
        bool usable;
    };
    const Case cases[] = {
        {"the store's own", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", true},
        {"nullable value", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", true},
        {"without rowid", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID", true},
        {"strict with ANY", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT", true},
        {"varchar key, blob value", "CREATE TABLE prefs(key VARCHAR(40) UNIQUE NOT NULL, value BLOB)", true},
        {"unique index beside",
         "CREATE TABLE prefs(key TEXT, value); CREATE UNIQUE INDEX prefs_key ON prefs(key)", true},
        {"value TEXT", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", false},
        {"value INTEGER", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)", false},
        {"value ANY outside STRICT", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY)", false},
        {"strict value TEXT", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT) STRICT", false},
        {"strict INTEGER key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value ANY) STRICT", false},
        {"INTEGER key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value)", false},
        {"extra NOT NULL column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL, stamp INT NOT NULL)", false},
        {"extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, note TEXT)", false},
        {"CHECK constraint",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL CHECK(length(value) < 30))", false},
        {"no unique key", "CREATE TABLE prefs(key TEXT NOT NULL, value NOT NULL)", false},
        {"unique key and value together", "CREATE TABLE prefs(key TEXT, value, UNIQUE(key, value))", false},
        {"case-blind unique key", "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, value)", false},
        {"partial unique index",
         "CREATE TABLE prefs(key TEXT, value);"
         "CREATE UNIQUE INDEX prefs_key ON prefs(key) WHERE key <> 'DATA_INIT'",
         false},
        {"a trigger",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
         "CREATE TRIGGER no_init BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
         false},
        {"a view named prefs",
         "CREATE TABLE real_prefs(key TEXT PRIMARY KEY, value);"
         "CREATE VIEW prefs AS SELECT key, value FROM real_prefs",
         false},
        {"an index named prefs",
         "CREATE TABLE other(key TEXT, value); CREATE INDEX prefs ON other(key)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        execSql(dir.file("settings.db"), c.sql);
        // Progress someone kept in it, where the shape allows a row at all.
        const std::string table = std::string(c.sql).find("real_prefs") != std::string::npos
                                      ? "real_prefs"
                                      : std::string(c.sql).find("ON other") != std::string::npos ? "other"
                                                                                                : "prefs";
        sqlite3* db = nullptr;
        sqlite3_open(dir.file("settings.db").c_str(), &db);
        sqlite3_exec(db, ("INSERT INTO " + table + "(key, value) VALUES('DATA_INIT', 2)").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);

        CaptureLog log;
        std::string error;
        auto store = SqliteStore::open(dir.path(), log, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(movedAsideCount(dir.path()), c.usable ? 0 : 1);
        if (c.usable) {
            EXPECT_EQ(store->getInt("DATA_INIT", 0), 2);
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        } else {
            EXPECT_EQ(store->getInt("DATA_INIT", 0), 0);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("moved to settings.db.corrupt-"), std::string::npos) << log.lines[0];
        }
        // Whatever was found, both kinds of value go in and come back as they were.
        EXPECT_TRUE(store->setInt("DATA_HINT_COUNT", 7));
        EXPECT_TRUE(store->setString("DATA_BONUS_HINT", "5,10"));
        EXPECT_TRUE(store->setString("DATA_SCORE_CAT_0", "1"));
        EXPECT_TRUE(store->setInt("DATA_HINT_COUNT", 8));
        EXPECT_EQ(store->getInt("DATA_HINT_COUNT", 0), 8);
        EXPECT_EQ(store->getString("DATA_BONUS_HINT", ""), "5,10");
        EXPECT_EQ(store->getString("DATA_SCORE_CAT_0", ""), "1");
        EXPECT_EQ(store->getInt("DATA_SCORE_CAT_0", -1), -1);
    }
}

TEST(SqliteStoreShape, AffinityFollowsSqlitesRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "BLOB"},          {"BLOB", "BLOB"},        {"TEXT", "TEXT"},
        {"varchar(9)", "TEXT"}, {"CLOB", "TEXT"},        {"INTEGER", "INTEGER"},
        {"tinyint", "INTEGER"}, {"CHARINT", "INTEGER"},  {"REAL", "REAL"},
        {"double", "REAL"},     {"ANY", "NUMERIC"},      {"NUMERIC", "NUMERIC"},
        {"DATE", "NUMERIC"},
    };
    for (auto [type, affinity] : cases) EXPECT_EQ(columnAffinity(type), affinity) << type;
}

TEST(SqliteStoreTransaction, WritesLandTogetherOrNotAtAll) {
    TempDir dir;
    CaptureLog log;
    std::string error;
    auto store = SqliteStore::open(dir.path(), log, error);
    ASSERT_NE(store, nullptr) << error;
    store->setString("DATA_SCORE_CAT_0", "0,0");

    // Reads inside see the transaction's own writes; a nested one joins it.
    EXPECT_TRUE(store->transaction([](SettingsStore& tx) {
        tx.setString("DATA_SCORE_CAT_0", "1,0");
        EXPECT_EQ(tx.getString("DATA_SCORE_CAT_0", ""), "1,0");
        tx.transaction([](SettingsStore& inner) { inner.setInt("DATA_HINT_COUNT", 8); });
        tx.deleteKey("DATA_HINT_USE");
    }));
    EXPECT_EQ(store->getString("DATA_SCORE_CAT_0", ""), "1,0");
    EXPECT_EQ(store->getInt("DATA_HINT_COUNT", 0), 8);

    // A database that cannot grow any more: the second big write fails, the whole
    // transaction goes, and the store says so.
    store->limitPagesForTesting(3);
    const std::string big(3000, '1');
    EXPECT_FALSE(store->transaction([&](SettingsStore& tx) {
        tx.setInt("DATA_HINT_COUNT", 11);
        tx.setString("A", big);
        tx.setString("B", big);
        tx.setString("C", big);
        tx.setInt("after", 1);  // fits, but must not land without the rest
    }));
    EXPECT_EQ(store->getInt("DATA_HINT_COUNT", 0), 8);
    for (const char* key : {"A", "B", "C", "after"})
        EXPECT_FALSE(store->contains(key)) << key;
    // Single writes report failure too, and a full disk is logged once, not per write.
    EXPECT_FALSE(store->setString("D", big + big));
    EXPECT_FALSE(store->setString("E", big + big));
    int fullLines = 0;
    for (const std::string& line : log.lines) fullLines += line.find("full") != std::string::npos;
    EXPECT_EQ(fullLines, 1);
    EXPECT_TRUE(store->setInt("small", 1));  // what fits still goes in
    EXPECT_TRUE(store->transaction([](SettingsStore& tx) { tx.setInt("DATA_HINT_COUNT", 9); }));
    EXPECT_EQ(store->getInt("DATA_HINT_COUNT", 0), 9);
}

// The whole path of a full disk on the real store: the writes of a clear fail, the game's
// store keeps them and reads them back, and once there is room again one flush writes them
// all, so a reopened file holds the clear.
TEST(SqliteStoreTransaction, ClearsMadeOnAFullDiskAreWrittenOnceThereIsRoom) {
    TempDir dir;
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

TEST(DataFolderLock, ASecondCopyOnTheSameFolderIsRefused) {
    TempDir dir, other;
    std::string error;
    auto first = std::make_unique<DataFolderLock>();
    ASSERT_EQ(first->acquire(dir.path(), error), DataFolderLock::Result::Locked) << error;

    DataFolderLock second;
    EXPECT_EQ(second.acquire(dir.path(), error), DataFolderLock::Result::HeldByAnother);
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    DataFolderLock elsewhere;
    EXPECT_EQ(elsewhere.acquire(other.path(), error), DataFolderLock::Result::Locked) << error;

    first.reset();  // the first copy quits
    EXPECT_EQ(second.acquire(dir.path(), error), DataFolderLock::Result::Locked) << error;
    EXPECT_EQ(DataFolderLock().acquire(dir.file("no/such/folder"), error),
              DataFolderLock::Result::Failed);
}

}  // namespace
}  // namespace tangrelle
