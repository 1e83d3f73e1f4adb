#pragma once

#include <memory>
#include <string>

#include "platform/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tangrelle {

// The settings store on disk: <dir>/settings.db, one table
// prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL), integers kept as SQLite INTEGER and
// texts as TEXT, WAL journal with synchronous=FULL. Every write is its own committed
// transaction before the call returns, so a crash or a kill never loses an acknowledged
// value.
//
// A key holding a value of the other kind (getInt of a text, getString of an integer, or
// an integer outside 32 bits) reads as absent: the default comes back.
class SqliteStore : public SettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.db";

    // Opens or creates the store in `dir` (created if missing). A file that is not a
    // readable database, or fails the integrity check, is renamed to
    // settings.db.corrupt-YYYYMMDD-HHMMSS (with its -wal and -shm) and a fresh store is
    // started; one line says so in `log`. Returns null with `error` set when even a fresh
    // store cannot be opened (for example an unwritable folder). `log` must outlive the store:
    // failed writes are reported there too.
    static std::unique_ptr<SqliteStore> open(const std::string& dir, Log& log,
                                             std::string& error);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(const std::string& key, int32_t defaultValue) override;
    void setInt(const std::string& key, int32_t value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    const std::string& path() const { return path_; }

private:
    SqliteStore(sqlite3* db, std::string path, Log& log);
    bool prepareStatements(std::string& error);
    // Runs a prepared write to completion and resets it; failures go to the log.
    void runWrite(sqlite3_stmt* statement, const char* what);

    sqlite3* db_ = nullptr;
    std::string path_;
    Log& log_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace tangrelle
