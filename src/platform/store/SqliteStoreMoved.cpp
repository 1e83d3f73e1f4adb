// A settings file removed while the game runs: noticed before the next write, and made again
// with everything the removed file held.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/store/SqliteStore.h"

namespace tangrelle {

namespace {

// The rows of the prefs table, each value as SQLite holds it (a file edited by hand may
// hold other kinds than the store writes; they are copied as they are).
class Rows {
public:
    Rows() = default;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows() {
        for (auto& row : rows_) sqlite3_value_free(row.second);
    }

    bool read(sqlite3* db) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(select, 1));
            if (!key || !value) {
                sqlite3_value_free(value);
                continue;
            }
            rows_.emplace_back(reinterpret_cast<const char*>(key), value);
        }
        sqlite3_finalize(select);
        return rc == SQLITE_DONE;
    }

    bool write(sqlite3* db) const {
        sqlite3_stmt* upsert = nullptr;
        if (sqlite3_prepare_v2(db,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert, nullptr) != SQLITE_OK)
            return false;
        bool ok = true;
        for (const auto& [key, value] : rows_) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_value(upsert, 2, value);
            ok = sqlite3_step(upsert) == SQLITE_DONE;
            sqlite3_reset(upsert);
            if (!ok) break;
        }
        sqlite3_finalize(upsert);
        return ok;
    }

    size_t size() const { return rows_.size(); }

private:
    std::vector<std::pair<std::string, sqlite3_value*>> rows_;
};

bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

void SqliteStore::rememberFile() {
    struct stat now {};
    fileKnown_ = ::stat(path_.c_str(), &now) == 0;
    fileDevice_ = fileKnown_ ? static_cast<unsigned long long>(now.st_dev) : 0;
    fileInode_ = fileKnown_ ? static_cast<unsigned long long>(now.st_ino) : 0;
}

bool SqliteStore::fileInPlace() const {
    if (!fileKnown_) return true;  // nothing to compare with
    struct stat now {};
    if (::stat(path_.c_str(), &now) != 0) return errno != ENOENT && errno != ENOTDIR;
    return static_cast<unsigned long long>(now.st_dev) == fileDevice_ &&
           static_cast<unsigned long long>(now.st_ino) == fileInode_;
}

bool SqliteStore::mayWrite() {
    if (!fileInPlace() && !reopenAfterMove()) return false;
    return !writeCheck_ || writeCheck_();
}

bool SqliteStore::flush() {
    if (depth_ > 0) return true;
    return fileInPlace() || reopenAfterMove();
}

bool SqliteStore::reopenAfterMove() {
    // The old file is still open, so what it holds can be read even though no name leads
    // to it any more.
    Rows rows;
    if (select_ && !rows.read(db_)) {
        noteFailure("reading the removed settings file");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        noteProblem("settings store: " + path_ + " was removed and its folder cannot be made again: " +
                    ec.message());
        return false;
    }
    std::string error;
    sqlite3* fresh = openFile(path_, log_, error);
    if (!fresh) {
        noteProblem("settings store: " + path_ + " was removed and cannot be made again: " + error);
        return false;
    }
    // One transaction: the new file holds all of the old one's keys or none of them.
    const bool copied = run(fresh, "BEGIN IMMEDIATE") &&
                        run(fresh, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") &&
                        rows.write(fresh) && run(fresh, "COMMIT");
    if (!copied) {
        noteProblem(std::string("settings store: ") + path_ + " was removed and cannot be written again: " +
                    sqlite3_errmsg(fresh));
        sqlite3_close(fresh);
        return false;
    }
    finalizeStatements();
    sqlite3_close(db_);
    db_ = fresh;
    rememberFile();
    prepareStatements();
    log_.write("settings store: " + path_ + " was removed while the game ran; made it again with the " +
               std::to_string(rows.size()) + " settings it held");
    lastFailure_.clear();
    return true;
}

}  // namespace tangrelle
