#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/store/PrefsShape.h"
#include "platform/store/SqliteStore.h"

namespace tangrelle {

namespace {

namespace fs = std::filesystem;

enum class Outcome { Ok, Damaged, Failed, DiskTrouble };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    sqlite3* db = nullptr;
    std::string detail;
};

// Damage in the file itself (as opposed to permissions, locks or I/O) is what justifies
// moving the file aside.
Outcome classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Damaged
                                                                 : Outcome::Failed;
}

// A full disk or an I/O error while writing: the store opens anyway and keeps trying.
bool isDiskTrouble(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

Attempt fail(sqlite3* db, Outcome outcome, std::string detail) {
    sqlite3_close(db);
    return Attempt{outcome, nullptr, std::move(detail)};
}

// Runs `sql` and keeps the first column of its first row in `firstValue`.
int query(sqlite3* db, const char* sql, std::string& firstValue) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            firstValue = text ? reinterpret_cast<const char*>(text) : "";
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A non-empty file without the SQLite header is garbage. Caught before SQLite opens it,
// so SQLite does not discard the journal files that belong with it.
bool lacksDatabaseHeader(const std::string& path) {
    static constexpr char HEADER[] = "SQLite format 3";  // 16 bytes with its terminator
    std::error_code ec;
    if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0 || ec) return false;
    std::ifstream in(path, std::ios::binary);
    char bytes[sizeof HEADER] = {};
    in.read(bytes, sizeof bytes);
    return in.gcount() != static_cast<std::streamsize>(sizeof bytes) ||
           std::memcmp(bytes, HEADER, sizeof HEADER) != 0;
}

// `exclusive`: keep the WAL index in memory instead of the -shm file, which a full disk
// cannot grow (only this process can then read the file while the game runs).
Attempt tryOpen(const std::string& path, Log& log, bool exclusive) {
    if (lacksDatabaseHeader(path)) return Attempt{Outcome::Damaged, nullptr, "no database header"};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return fail(db, classify(rc), detail);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);  // another copy of the game may hold the write lock
    // The WAL file stays when the store closes (emptied by the closing checkpoint, not
    // deleted), so later runs write into space it already has: a commit that grows the file
    // also has to sync its size, which costs a write about as much again.
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(db, Outcome::Failed, "the settings file is read-only");
    }

    std::string value;
    if (exclusive) {
        rc = query(db, "PRAGMA locking_mode=EXCLUSIVE", value);
        if (rc != SQLITE_OK) return fail(db, classify(rc), sqlite3_errmsg(db));
    }
    // The first statement reads the file header: a file of garbage fails here. Switching a
    // new file to WAL writes to it: a full disk leaves the default journal for this run.
    rc = query(db, "PRAGMA journal_mode=WAL", value);
    if (rc != SQLITE_OK && !isDiskTrouble(rc)) return fail(db, classify(rc), sqlite3_errmsg(db));
    if (rc != SQLITE_OK && !exclusive) return fail(db, Outcome::DiskTrouble, sqlite3_errmsg(db));
    if (rc != SQLITE_OK) value = std::string("the file's own (") + sqlite3_errmsg(db) + ")";
    if (value != "wal") log.write("settings store: WAL journal unavailable, using " + value);

    rc = query(db, "PRAGMA synchronous=FULL", value);
    if (rc != SQLITE_OK) return fail(db, classify(rc), sqlite3_errmsg(db));
    // The first read of a WAL file maps its index; a full disk fails it.
    rc = query(db, "SELECT count(*) FROM sqlite_master", value);
    if (rc != SQLITE_OK) {
        const Outcome outcome = isDiskTrouble(rc) ? Outcome::DiskTrouble : classify(rc);
        return fail(db, outcome, sqlite3_errmsg(db));
    }

    value.clear();
    rc = query(db, "PRAGMA integrity_check", value);
    if (rc != SQLITE_OK) return fail(db, classify(rc), sqlite3_errmsg(db));
    if (value != "ok") return fail(db, Outcome::Damaged, "integrity check: " + value);

    // A table of another shape under our file name is as unusable as garbage.
    const PrefsShape shape = checkPrefsShape(db);
    switch (shape.kind) {
        case PrefsShape::Kind::Usable:
        case PrefsShape::Kind::Missing:  // created by the store (later, on a full disk)
            break;
        case PrefsShape::Kind::Unusable:
            return fail(db, Outcome::Damaged, shape.problem);
        case PrefsShape::Kind::Unknown:
            return fail(db, classify(shape.rc), shape.problem);
    }
    return Attempt{Outcome::Ok, db, ""};
}

std::string localStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the damaged file and its journal files to <path>.corrupt-<stamp>[-n]; returns
// the new name of the main file, or "" when it could not be moved.
std::string moveAside(const std::string& path) {
    std::string target = path + ".corrupt-" + localStamp();
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = path + ".corrupt-" + localStamp() + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    std::error_code ignored;
    if (ec && fs::exists(path, ignored)) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) {
            fs::rename(path + suffix, target + suffix, ec);
            if (ec) fs::remove(path + suffix, ec);  // a stale journal must not meet the new file
        }
    }
    return target;
}

}  // namespace

sqlite3* SqliteStore::openFile(const std::string& path, Log& log, std::string& error) {
    Attempt attempt = tryOpen(path, log, false);
    if (attempt.outcome == Outcome::DiskTrouble) {
        log.write("settings store: " + attempt.detail + " while opening; keeping the journal index in memory");
        attempt = tryOpen(path, log, true);
    }
    if (attempt.outcome == Outcome::Damaged) {
        std::string moved = moveAside(path);
        if (moved.empty()) {
            error = "the settings file " + path + " is damaged (" + attempt.detail +
                    ") and cannot be moved aside";
            return nullptr;
        }
        log.write("settings store: " + path + " was not a readable database (" +
                  attempt.detail + "); moved to " + fs::path(moved).filename().string() +
                  ", starting fresh");
        attempt = tryOpen(path, log, false);
    }
    if (attempt.outcome != Outcome::Ok) {
        error = "cannot open the settings file " + path + ": " + attempt.detail;
        return nullptr;
    }
    return attempt.db;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& dir, Log& log,
                                               std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot create the settings folder " + dir +
                (ec ? ": " + ec.message() : std::string());
        return nullptr;
    }
    const std::string path = (fs::path(dir) / FILE_NAME).string();
    sqlite3* db = openFile(path, log, error);
    if (!db) return nullptr;

    std::unique_ptr<SqliteStore> store(new SqliteStore(db, dir, path, log));
    // Creates the table of a new file; on a full disk that waits for the first write that
    // succeeds, and reads see an empty store until then.
    store->ready();
    return store;
}

}  // namespace tangrelle
