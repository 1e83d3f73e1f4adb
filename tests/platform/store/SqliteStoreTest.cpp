/*
 * Exercises a key-value settings store kept in an SQLite file, from plain reads and writes to
 * damaged files and a killed process. Tests open the store in a temporary folder and act on it
 * through its own calls. Where those cannot show enough, a separate plain SQLite connection plants
 * rows or inspects settings.db, after the store is closed or its process is dead. A captured log
 * tells whether an open went quietly or had to move a bad file aside.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "support/ServiceDoubles.h"
#include "support/TempDir.h"

namespace tangrelle {
namespace {

namespace fs = std::filesystem;
using doubles::CaptureLog;

// Each test's own folder.
class TempDir : public support::TempDir {
public:
    TempDir() : support::TempDir("tangrelle-store") {}
};

// Reports a failed open with its error text but still returns null, since gtest's ASSERT macros
// only work in functions returning void. Callers that go on to use the store therefore assert on
// the result themselves.
std::unique_ptr<SqliteStore> openOrFail(const std::string& dir, Log& log) {
    std::string error;
    auto store = SqliteStore::open(dir, log, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Reads the file with plain SQLite, apart from the store.
std::string sqlOne(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Stays the result when the open, the prepare or the first step fails, or when the query gives
    // no row, so a comparison fails with a readable value.
    std::string result = "(error)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // Copied here because SQLite's text pointer dies with the statement, which is
            // finalized below. An SQL NULL comes back as a null pointer.
            result = text ? reinterpret_cast<const char*>(text) : "(null)";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Names come in directory order, which is unspecified, so callers must not rely on which one is
// first.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the start of the name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(SqliteStore, OperationsAndDefaults) {
    TempDir dir;
    CaptureLog log;
    auto store = openOrFail(dir.path(), log);
    ASSERT_TRUE(store);

    EXPECT_EQ(store->getInt("absent", 5), 5);
    EXPECT_EQ(store->getString("absent", "dflt"), "dflt");

    struct IntCase {
        const char* key;
        int32_t value;
    };
    for (IntCase c : {IntCase{"DATA_INIT", 1}, {"DATA_LATEST_STAGE_CAT_3", -1},
                      {"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0}}) {
        store->setInt(c.key, c.value);
        // The default 12345 is none of the stored values, so a lost write cannot pass for a stored
        // one; this matters most for zero and -1.
        EXPECT_EQ(store->getInt(c.key, 12345), c.value) << c.key;
    }
    struct TextCase {
        const char* key;
        std::string value;
    };
    // An empty value must stay distinct from an absent key, which would give "dflt". The quotes in
    // a key and a value would break SQL built by joining strings. The last value is given its
    // length of 3, as a plain literal would end at the zero byte.
    for (const TextCase& c :
         {TextCase{"DATA_SCORE_CAT_0", "1,0,0,0,0,0,0,0,0,0"}, {"empty", ""},
          {"japanese", "動画を視聴してヒントを獲得しますか？"},
          {"quote'; DROP TABLE prefs; --", "it's \"quoted\""},
          {"nul", std::string("a\0b", 3)}}) {
        store->setString(c.key, c.value);
        EXPECT_EQ(store->getString(c.key, "dflt"), c.value) << c.key;
    }

    // Overwrite, also across kinds; the other kind reads as absent.
    store->setInt("DATA_INIT", 2);
    EXPECT_EQ(store->getInt("DATA_INIT", 0), 2);
    store->setString("DATA_INIT", "2");
    // The key now holds the text "2", which an integer read must not parse: the default 7 comes
    // back.
    EXPECT_EQ(store->getInt("DATA_INIT", 7), 7);
    EXPECT_EQ(store->getString("DATA_INIT", ""), "2");
    EXPECT_EQ(store->getString("max", "dflt"), "dflt");

    store->deleteKey("DATA_INIT");
    EXPECT_EQ(store->getString("DATA_INIT", "gone"), "gone");
    store->deleteKey("never-there");
    EXPECT_EQ(store->getInt("max", 0), INT32_MAX);

    store->deleteAll();
    EXPECT_EQ(store->getInt("max", 5), 5);
    EXPECT_EQ(store->getString("DATA_SCORE_CAT_0", "d"), "d");
    store->setInt("after", 3);  // the store stays usable after a wipe
    EXPECT_EQ(store->getInt("after", 0), 3);
    EXPECT_TRUE(log.lines.empty());
}

TEST(SqliteStore, ValuesSurviveReopenAndUseNativeTypes) {
    TempDir dir;
    CaptureLog log;
    {
        auto store = openOrFail(dir.path(), log);
        ASSERT_TRUE(store);
        store->setInt("DATA_HINT_COUNT", 8);
        store->setString("DATA_BONUS_HINT", "5,10");
        store->setInt("gone", 1);
        store->deleteKey("gone");
    }
    {
        auto store = openOrFail(dir.path(), log);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt("DATA_HINT_COUNT", 0), 8);
        EXPECT_EQ(store->getString("DATA_BONUS_HINT", ""), "5,10");
        EXPECT_EQ(store->getInt("gone", -3), -3);
    }
    const std::string db = dir.file("settings.db");
    EXPECT_EQ(sqlOne(db, "SELECT typeof(value) FROM prefs WHERE key='DATA_HINT_COUNT'"), "integer");
    EXPECT_EQ(sqlOne(db, "SELECT typeof(value) FROM prefs WHERE key='DATA_BONUS_HINT'"), "text");
    EXPECT_EQ(sqlOne(db, "PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(log.lines.empty());
}

TEST(SqliteStore, ValuesWrittenByHandOfTheWrongShapeReadAsDefault) {
    TempDir dir;
    CaptureLog log;
    // Lets the store create the file and its table, then closes it at once so that the rows can be
    // added from outside.
    openOrFail(dir.path(), log).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("settings.db").c_str(), &db), SQLITE_OK);
    // 4294967296 is 2^32, one bit too wide for int32_t; cut to 32 bits it would read as 0, not as
    // the default -5.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES('big', 4294967296), ('real', 1.5), "
                 "('blob', x'0102'), ('numtext', '12')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto store = openOrFail(dir.path(), log);
    ASSERT_TRUE(store);
    for (const char* key : {"big", "real", "blob", "numtext"}) {
        EXPECT_EQ(store->getInt(key, -5), -5) << key;
    }
    for (const char* key : {"big", "real", "blob"}) EXPECT_EQ(store->getString(key, "d"), "d");
    EXPECT_EQ(store->getString("numtext", ""), "12");
}

// Each fixture leaves a settings.db that is not a usable store.
struct DamageCase {
    // Labels the trace, and also steers the test: a label containing "journal" makes it expect a
    // moved -wal file as well.
    const char* what;
    std::function<void(const std::string& dir)> damage;
};

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(SqliteStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const DamageCase cases[] = {
        {"garbage bytes with a journal",
         [](const std::string& dir) {
             writeBytes(dir + "/settings.db", std::string(5000, '\x5a') + "not a database");
             writeBytes(dir + "/settings.db-wal", "junk wal");
         }},
        {"damaged page behind a good header",
         [](const std::string& dir) {
             CaptureLog quiet;
             std::string error;
             auto store = SqliteStore::open(dir, quiet, error);
             // 400 values of 200 bytes are at least 80,000 bytes, so the file reaches well past
             // the 12,288 bytes where the noise below ends.
             for (int i = 0; i < 400; ++i) {
                 store->setString("key" + std::to_string(i), std::string(200, 'v'));
             }
             store.reset();  // checkpoints the journal into the file
             // The journal file stays, with copies of the pages; damage that only the main
             // file has would be mended from it, so it goes first.
             fs::remove(dir + "/settings.db-wal");
             // Opening for both reading and writing keeps the existing contents; an output-only
             // stream would empty the file.
             std::fstream file(dir + "/settings.db", std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096);  // the table's root page and the index after it
             const std::string noise(2 * 4096, '\x7f');
             file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
         }},
        {"a database of another shape",
         [](const std::string& dir) {
             sqlite3* db = nullptr;
             sqlite3_open((dir + "/settings.db").c_str(), &db);
             // A sound SQLite file whose prefs table lacks the key and value columns, so only a
             // check of the table's shape can reject it.
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, other INT)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.damage(dir.path());
        // Must be measured before the open, which puts a new file under this name.
        const auto originalSize = fs::file_size(dir.file("settings.db"));

        CaptureLog log;
        auto store = openOrFail(dir.path(), log);
        ASSERT_TRUE(store);
        // The damaged-page case had stored key1, so getting the default shows that no old rows
        // were carried over.
        EXPECT_EQ(store->getString("key1", "fresh"), "fresh");
        store->setInt("DATA_INIT", 1);
        EXPECT_EQ(store->getInt("DATA_INIT", 0), 1);

        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("moved to settings.db.corrupt-"), std::string::npos)
            << log.lines[0];
        std::vector<std::string> moved = filesStartingWith(dir.path(), "settings.db.corrupt-");
        ASSERT_FALSE(moved.empty());
        std::string main;
        for (const std::string& name : moved) {
            // Picks the database itself by its length of 35 characters; a companion such as the
            // -wal file has the same prefix but is longer.
            if (name.size() == std::string("settings.db.corrupt-YYYYMMDD-HHMMSS").size()) main = name;
        }
        ASSERT_FALSE(main.empty()) << moved[0];
        EXPECT_EQ(fs::file_size(dir.file(main)), originalSize);  // kept as it was
        if (std::string(c.what).find("journal") != std::string::npos) {
            EXPECT_TRUE(fs::exists(dir.file(main + "-wal")));
        }
        store.reset();
        EXPECT_EQ(sqlOne(dir.file("settings.db"), "PRAGMA integrity_check"), "ok");
    }
}

TEST(SqliteStore, UnusableFolderIsAClearError) {
    TempDir dir;
    writeBytes(dir.file("plain-file"), "x");
    CaptureLog log;
    // The first path is a file where a folder is needed, the second lies beneath a file, so
    // neither can become a folder.
    for (const std::string& bad : {dir.file("plain-file"), dir.file("plain-file/sub")}) {
        std::string error;
        auto store = SqliteStore::open(bad, log, error);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(error.find("settings"), std::string::npos) << error;
    }
    // The folder is created when it does not exist yet.
    std::string error;
    auto store = SqliteStore::open(dir.file("new/nested"), log, error);
    EXPECT_NE(store, nullptr) << error;
}

// A child writes an increasing counter and reports every value whose write has returned;
// killed mid-stream, the file must still be sound and hold the last reported value.
TEST(SqliteStore, AcknowledgedWritesSurviveSigkill) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forks before any store is open, because an SQLite connection must not be carried across a
    // fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: it ends by _exit or by the signal, so it runs neither the
    // remaining checks nor the destructor of the folder it shares with the parent.
    if (child == 0) {
        close(fds[0]);
        CaptureLog log;
        std::string error;
        auto store = SqliteStore::open(dir.path(), log, error);
        if (!store) _exit(2);
        for (int32_t i = 1;; ++i) {
            store->setInt("counter", i);
            store->setString("text", std::to_string(i));
            // Sent after both writes have returned, so a reported number vouches for the counter
            // and the text alike.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // Without this the parent would itself hold the pipe open, and the draining loop after the
    // kill would wait forever instead of reaching the end.
    close(fds[1]);
    int32_t last = 0, value = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until && read(fds[0], &value, sizeof value) == sizeof value) {
        last = value;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value) last = value;  // reported before death
    close(fds[0]);
    // False if the child left by itself with code 2 or 3, that is, when its open or its report
    // failed.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(last, 10) << "the child wrote too little to test anything";
    RecordProperty("acknowledged", last);

    EXPECT_EQ(sqlOne(dir.file("settings.db"), "PRAGMA integrity_check"), "ok");
    CaptureLog log;
    auto store = openOrFail(dir.path(), log);
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.lines.empty());  // recovered from its journal, not moved aside
    // May exceed the last report, as the kill can fall between a store and its report: with 500
    // reported, the counter may already be 501 while the text is still 500.
    EXPECT_GE(store->getInt("counter", 0), last);
    EXPECT_GE(std::atoi(store->getString("text", "0").c_str()), last);
}

}  // namespace
}  // namespace tangrelle
