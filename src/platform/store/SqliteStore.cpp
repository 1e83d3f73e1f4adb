#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <limits>
#include <utility>

namespace tangrelle {

SqliteStore::SqliteStore(sqlite3* db, std::string path, Log& log)
    : db_(db), path_(std::move(path)), log_(log) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_}) {
        sqlite3_finalize(statement);  // no-op on null
    }
    sqlite3_close(db_);
}

bool SqliteStore::prepareStatements(std::string& error) {
    struct Entry {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Entry entries[] = {
        {&select_, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const Entry& entry : entries) {
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.target,
                               nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SqliteStore::runWrite(sqlite3_stmt* statement, const char* what) {
    // Autocommit: the statement is its own transaction, committed (and synced) by the
    // time sqlite3_step returns SQLITE_DONE.
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        log_.write(std::string("settings store: ") + what + " failed: " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

namespace {

void bindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

int32_t SqliteStore::getInt(const std::string& key, int32_t defaultValue) {
    bindKey(select_, key);
    int32_t result = defaultValue;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(select_, 0);
            if (value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max()) {
                result = static_cast<int32_t>(value);
            }
        }
    } else if (rc != SQLITE_DONE) {
        log_.write(std::string("settings store: read failed: ") + sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

std::string SqliteStore::getString(const std::string& key, const std::string& defaultValue) {
    bindKey(select_, key);
    std::string result = defaultValue;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(select_, 0);
            int bytes = sqlite3_column_bytes(select_, 0);
            result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
        }
    } else if (rc != SQLITE_DONE) {
        log_.write(std::string("settings store: read failed: ") + sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

void SqliteStore::setInt(const std::string& key, int32_t value) {
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, value);
    runWrite(upsert_, "write");
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
    bindKey(upsert_, key);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    runWrite(upsert_, "write");
}

void SqliteStore::deleteKey(const std::string& key) {
    bindKey(delete_, key);
    runWrite(delete_, "delete");
}

void SqliteStore::deleteAll() { runWrite(deleteAll_, "delete all"); }

}  // namespace tangrelle
