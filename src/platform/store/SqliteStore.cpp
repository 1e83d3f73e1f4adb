#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <limits>
#include <utility>

namespace tangrelle {

namespace {

const char* const CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

void bindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteStore::SqliteStore(sqlite3* db, std::string dir, std::string path, Log& log)
    : db_(db), dir_(std::move(dir)), path_(std::move(path)), log_(log) {
    rememberFile();
}

SqliteStore::~SqliteStore() {
    finalizeStatements();
    sqlite3_close(db_);
}

void SqliteStore::finalizeStatements() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);  // no-op on null
        *statement = nullptr;
    }
}

void SqliteStore::limitPagesForTesting(int pages) {
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

void SqliteStore::noteFailure(const char* what) {
    noteProblem(std::string("settings store: ") + what + " failed: " + sqlite3_errmsg(db_));
}

void SqliteStore::noteProblem(std::string message) {
    if (message != lastFailure_) log_.write(message);
    lastFailure_ = std::move(message);
}

void SqliteStore::noteSuccess() {
    if (lastFailure_.empty()) return;
    lastFailure_.clear();
    log_.write("settings store: writing works again");
}

bool SqliteStore::exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    noteFailure(what);
    return false;
}

bool SqliteStore::prepareStatements() {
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
            noteFailure("preparing the statements");
            for (const Entry& e : entries) {
                sqlite3_finalize(*e.target);
                *e.target = nullptr;
            }
            return false;
        }
    }
    return true;
}

bool SqliteStore::ready() {
    if (select_) return true;
    // The table is missing only when the first start met a full disk; inside a
    // transaction it is created and committed together with the writes.
    if (!exec(CREATE_TABLE_SQL, "creating the table")) return false;
    return prepareStatements();
}

bool SqliteStore::runWrite(sqlite3_stmt* statement, const char* what) {
    // After a failure inside a transaction nothing more is written: SQLite may have rolled
    // the transaction back already (a full disk does), and a statement run now would
    // commit on its own.
    if (depth_ > 0 && (txFailed_ || sqlite3_get_autocommit(db_) != 0)) {
        txFailed_ = true;
        sqlite3_clear_bindings(statement);
        return false;
    }
    // Outside a transaction the statement commits (and syncs) itself by the time
    // sqlite3_step returns SQLITE_DONE.
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) noteFailure(what);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!ok && depth_ > 0) txFailed_ = true;
    if (ok && depth_ == 0) noteSuccess();
    return ok;
}

bool SqliteStore::selectRow(const std::string& key) {
    if (!select_) {
        // No table yet: nothing is stored. Creating it here would be a write.
        return false;
    }
    bindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) log_.write(std::string("settings store: read failed: ") + sqlite3_errmsg(db_));
    endSelect();
    return false;
}

void SqliteStore::endSelect() {
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
}

int32_t SqliteStore::getInt(const std::string& key, int32_t defaultValue) {
    if (!selectRow(key)) return defaultValue;
    int32_t result = defaultValue;
    if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
        if (value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max()) {
            result = static_cast<int32_t>(value);
        }
    }
    endSelect();
    return result;
}

std::string SqliteStore::getString(const std::string& key, const std::string& defaultValue) {
    if (!selectRow(key)) return defaultValue;
    std::string result = defaultValue;
    if (sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(select_, 0);
        const int bytes = sqlite3_column_bytes(select_, 0);
        result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
    }
    endSelect();
    return result;
}

bool SqliteStore::contains(const std::string& key) {
    if (!selectRow(key)) return false;
    endSelect();
    return true;
}

bool SqliteStore::setInt(const std::string& key, int32_t value) {
    if (depth_ == 0 && !mayWrite()) return false;
    if (!ready()) return depth_ > 0 ? (txFailed_ = true, false) : false;
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, value);
    return runWrite(upsert_, "write");
}

bool SqliteStore::setString(const std::string& key, const std::string& value) {
    if (depth_ == 0 && !mayWrite()) return false;
    if (!ready()) return depth_ > 0 ? (txFailed_ = true, false) : false;
    bindKey(upsert_, key);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return runWrite(upsert_, "write");
}

bool SqliteStore::deleteKey(const std::string& key) {
    if (depth_ == 0 && !mayWrite()) return false;
    if (!ready()) return depth_ > 0 ? (txFailed_ = true, false) : false;
    bindKey(delete_, key);
    return runWrite(delete_, "delete");
}

bool SqliteStore::deleteAll() {
    if (depth_ == 0 && !mayWrite()) return false;
    if (!ready()) return depth_ > 0 ? (txFailed_ = true, false) : false;
    return runWrite(deleteAll_, "delete all");
}

bool SqliteStore::transaction(const std::function<void(SettingsStore& tx)>& body) {
    if (depth_ > 0) {  // joins the open transaction
        body(*this);
        return !txFailed_;
    }
    if (!mayWrite()) return false;
    // IMMEDIATE takes the write lock first, so what the body reads cannot change under it
    // before its writes commit (the busy timeout waits for another writer).
    if (!exec("BEGIN IMMEDIATE", "starting a transaction")) return false;
    depth_ = 1;
    txFailed_ = false;
    const bool hadTable = select_ != nullptr;
    if (!ready()) txFailed_ = true;
    try {
        if (!txFailed_) body(*this);
    } catch (...) {
        depth_ = 0;
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    depth_ = 0;
    bool ok = !txFailed_ && exec("COMMIT", "commit");
    // A failed statement or commit may have ended the transaction already.
    if (!ok && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok && !hadTable) finalizeStatements();  // the table made in this transaction went with it
    if (ok) noteSuccess();
    txFailed_ = false;
    return ok;
}

}  // namespace tangrelle
