#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tangrelle {

// The settings store on disk: <dir>/settings.db, one table
// prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL), integers kept as SQLite INTEGER and
// texts as TEXT, WAL journal with synchronous=FULL. A write outside a transaction is its own
// committed transaction before the call returns; transaction() groups writes under
// BEGIN IMMEDIATE, so a crash, a kill or a second writer never sees half of them.
//
// A key holding a value of the other kind (getInt of a text, getString of an integer, or
// an integer outside 32 bits) reads as absent: the default comes back.
//
// A write that fails (disk full, I/O error) returns false and is logged once per distinct
// error; the store itself keeps nothing back (see PendingWritesStore for that).
//
// SQLite goes on writing into a file that was deleted or replaced while it is open, where
// nothing would ever find the writes again. So each write (and flush) first looks whether
// settings.db is still the file the store holds; when it is not (the file or the whole
// folder was removed), the folder and the file are made again and every key the old file
// held is written there before the write goes on. While that cannot be done the writes fail.
class SqliteStore : public SettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.db";

    // Opens or creates the store in `dir` (created if missing). A file that is not a
    // readable database, fails the integrity check, or whose prefs table the store cannot
    // use safely (another column type, no unique key, a view, constraints of its own) is
    // renamed to settings.db.corrupt-YYYYMMDD-HHMMSS (with its -wal and -shm) and a fresh
    // store is started; one line says so in `log`. A full disk does not stop the opening:
    // the table is created with the first write that succeeds. Returns null with `error`
    // set when even a fresh store cannot be opened (for example an unwritable folder).
    // `log` must outlive the store.
    static std::unique_ptr<SqliteStore> open(const std::string& dir, Log& log,
                                             std::string& error);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(const std::string& key, int32_t defaultValue) override;
    bool setInt(const std::string& key, int32_t value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool deleteKey(const std::string& key) override;
    bool deleteAll() override;
    bool contains(const std::string& key) override;
    bool transaction(const std::function<void(SettingsStore& tx)>& body) override;
    // Writes nothing itself: makes the file again if it was removed (false when it cannot).
    bool flush() override;

    // Asked before each write outside a transaction and before each transaction; a false
    // answer fails the write (the front end takes the folder's lock again there if it was deleted).
    void setWriteCheck(std::function<bool()> check) { writeCheck_ = std::move(check); }

    const std::string& path() const { return path_; }
    // Caps the file at `pages` database pages: writes beyond fail as on a full disk (tests).
    void limitPagesForTesting(int pages);

private:
    SqliteStore(sqlite3* db, std::string dir, std::string path, Log& log);
    // Opens `path`, moving a damaged file aside; null with `error` set when it cannot.
    static sqlite3* openFile(const std::string& path, Log& log, std::string& error);
    // Keeps the identity of the file at path_, to notice later that it is gone.
    void rememberFile();
    bool fileInPlace() const;
    // Makes the folder and the file again and writes every row of the old file into it;
    // false (the old file still open for reading) when it cannot.
    bool reopenAfterMove();
    // Before a write outside a transaction: the file in place and the write check passed.
    bool mayWrite();
    void finalizeStatements();
    // Creates the table if needed and prepares the statements; false while it cannot
    // (a full disk at the first start).
    bool ready();
    bool prepareStatements();
    // Steps the bound statement `select_` for `key`; true with the row loaded.
    bool selectRow(const std::string& key);
    void endSelect();
    // Runs a prepared write to completion and resets it.
    bool runWrite(sqlite3_stmt* statement, const char* what);
    bool exec(const char* sql, const char* what);
    void noteFailure(const char* what);
    void noteProblem(std::string message);
    void noteSuccess();

    sqlite3* db_ = nullptr;
    std::string dir_;
    std::string path_;
    unsigned long long fileDevice_ = 0, fileInode_ = 0;
    bool fileKnown_ = false;  // the identity above was read
    std::function<bool()> writeCheck_;
    Log& log_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int depth_ = 0;             // transaction() nesting
    bool txFailed_ = false;     // a write of the open transaction failed
    std::string lastFailure_;   // the failure last logged, so a full disk is not logged per write
};

}  // namespace tangrelle
