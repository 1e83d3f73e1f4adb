/*
 * Inspects the schema of an opened database with SELECTs alone and decides whether the settings
 * store may work on its prefs table. checkPrefsShape tests in order what the object is, its
 * columns, its unique index, CHECK constraints and triggers, and the first test that fails gives
 * the answer. The queries go through eachRow, whose result code keeps two cases apart: a schema
 * that was read but does not fit is Unusable, which makes the opener move the file aside, while a
 * failed read is Unknown and is judged by its SQLite code.
 */
#include "platform/store/PrefsShape.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace tangrelle {

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    // NULL, such as the name of an expression in an index, becomes an empty string. Other text is
    // copied, as SQLite's buffer lasts only until the next step.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Runs `sql` with `?1` bound to `arg` (when given) and hands every row to `row`.
int eachRow(sqlite3* db, const char* sql, const std::string* arg,
            const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    if (arg) sqlite3_bind_text(statement, 1, arg->c_str(), -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    // No rows at all also gives SQLITE_OK, so callers preset the variables their callback fills.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// True when `word` appears in `text` as a whole word (letters, digits and '_' around it end
// a word).
bool hasWord(const std::string& text, const std::string& word) {
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // A hit inside a longer word does not end the search: in RECHECK CHECK the hit at 2 fails
    // because E stands before it, and the next one, at 8, counts.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startOk = at == 0 || !isWordChar(text[at - 1]);
        const size_t end = at + word.size();
        const bool endOk = end >= text.size() || !isWordChar(text[end]);
        if (startOk && endOk) return true;
    }
    return false;
}

struct Column {
    std::string name, type;
    int hidden = 0;
};

PrefsShape unusable(std::string problem) {
    return PrefsShape{PrefsShape::Kind::Unusable, std::move(problem), 0};
}

// Call it before any other SQLite call on db, which could replace the message.
PrefsShape unknown(sqlite3* db, int rc) {
    return PrefsShape{PrefsShape::Kind::Unknown, sqlite3_errmsg(db), rc};
}

}  // namespace

// The order of the tests decides when several match: FLOATING POINT contains INT and so gives
// INTEGER, not REAL.
std::string columnAffinity(const std::string& declaredType) {
    const std::string type = upper(declaredType);
    if (type.find("INT") != std::string::npos) return "INTEGER";
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
        type.find("TEXT") != std::string::npos)
        return "TEXT";
    if (type.empty() || type.find("BLOB") != std::string::npos) return "BLOB";
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
        type.find("DOUB") != std::string::npos)
        return "REAL";
    return "NUMERIC";
}

PrefsShape checkPrefsShape(sqlite3* db) {
    // What the name is, and whether it is STRICT.
    std::string objectType, objectName;
    bool strict = false;
    int rc = eachRow(db,
                     "SELECT type, name, strict FROM pragma_table_list "
                     "WHERE schema = 'main' AND lower(name) = 'prefs'",
                     nullptr, [&](sqlite3_stmt* s) {
                         objectType = columnText(s, 0);
                         objectName = columnText(s, 1);
                         strict = sqlite3_column_int(s, 2) != 0;
                     });
    if (rc != SQLITE_OK) {
        // SQLite before 3.37 has no table_list (and no STRICT tables): the schema says it.
        rc = eachRow(db,
                     "SELECT type, name FROM sqlite_master "
                     "WHERE lower(name) = 'prefs' AND type IN ('table', 'view')",
                     nullptr, [&](sqlite3_stmt* s) {
                         objectType = columnText(s, 0);
                         objectName = columnText(s, 1);
                     });
    }
    if (rc != SQLITE_OK) return unknown(db, rc);
    if (objectType.empty()) {
        // An index or trigger may carry the name too; CREATE TABLE would then fail.
        int others = 0;
        rc = eachRow(db, "SELECT 1 FROM sqlite_master WHERE lower(name) = 'prefs'", nullptr,
                     [&](sqlite3_stmt*) { ++others; });
        if (rc != SQLITE_OK) return unknown(db, rc);
        if (others > 0) return unusable("prefs names something that is not a table");
        return PrefsShape{PrefsShape::Kind::Missing, "", 0};
    }
    if (objectType != "table") return unusable("prefs is a " + objectType + ", not a table");

    std::vector<Column> columns;
    // table_xinfo, unlike table_info, also lists generated columns, so one beside key and value
    // makes the count 3 and the table is refused.
    rc = eachRow(db, "SELECT name, type, hidden FROM pragma_table_xinfo(?1)", &objectName,
                 [&](sqlite3_stmt* s) {
                     columns.push_back(Column{columnText(s, 0), columnText(s, 1),
                                              sqlite3_column_int(s, 2)});
                 });
    if (rc != SQLITE_OK) return unknown(db, rc);
    // These point into columns, which must not grow from here on.
    const Column* key = nullptr;
    const Column* value = nullptr;
    for (const Column& c : columns) {
        const std::string name = upper(c.name);
        if (name == "KEY" && c.hidden == 0) key = &c;
        if (name == "VALUE" && c.hidden == 0) value = &c;
    }
    if (columns.size() != 2 || !key || !value)
        return unusable("prefs has " + std::to_string(columns.size()) +
                        " columns, not exactly key and value");
    // ANY means different things in the two kinds of table. A STRICT table stores such values as
    // given; elsewhere columnAffinity finds none of its names in ANY and returns NUMERIC, which
    // would turn the text 12 into an integer. The store's own value column declares no type, hence
    // BLOB below.
    if (strict) {
        if (upper(key->type) != "TEXT") return unusable("key column of type " + key->type);
        if (upper(value->type) != "ANY") return unusable("value column of type " + value->type);
    } else {
        if (columnAffinity(key->type) != "TEXT")
            return unusable("key column of type " + (key->type.empty() ? "(none)" : key->type));
        if (columnAffinity(value->type) != "BLOB") return unusable("value column of type " + value->type);
    }

    // A unique index on key alone, whole (not partial) and with binary collation: what
    // the upsert's ON CONFLICT(key) needs, and what keeps one row per key.
    std::vector<std::string> uniqueIndexes;
    rc = eachRow(db, "SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1 AND partial = 0",
                 &objectName, [&](sqlite3_stmt* s) { uniqueIndexes.push_back(columnText(s, 0)); });
    if (rc != SQLITE_OK) return unknown(db, rc);
    bool keyIsUnique = false;
    for (const std::string& index : uniqueIndexes) {
        std::vector<std::string> keyColumns;
        bool binary = true;
        // key = 1 leaves out the rowid that SQLite appends to index entries; with it, an index on
        // key alone would seem to have two columns.
        rc = eachRow(db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1", &index,
                     [&](sqlite3_stmt* s) {
                         keyColumns.push_back(upper(columnText(s, 0)));
                         binary = binary && upper(columnText(s, 1)) == "BINARY";
                     });
        if (rc != SQLITE_OK) return unknown(db, rc);
        // UNIQUE(key, value) fails on the count, and a NOCASE index on binary: it would treat
        // Volume and volume as one key.
        if (keyColumns.size() == 1 && keyColumns[0] == "KEY" && binary) keyIsUnique = true;
    }
    if (!keyIsUnique) return unusable("no unique key on prefs.key");

    std::string sql;
    // This comparison minds case, so it needs the name as stored: a table created as Prefs is not
    // found under prefs.
    rc = eachRow(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1",
                 &objectName, [&](sqlite3_stmt* s) { sql = upper(columnText(s, 0)); });
    if (rc != SQLITE_OK) return unknown(db, rc);
    if (hasWord(sql, "CHECK")) return unusable("prefs has CHECK constraints");

    int triggers = 0;
    // tbl_name is the table a trigger belongs to, so the trigger's own name does not matter.
    rc = eachRow(db, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = 'prefs'",
                 nullptr, [&](sqlite3_stmt*) { ++triggers; });
    if (rc != SQLITE_OK) return unknown(db, rc);
    if (triggers > 0) return unusable("prefs has triggers");
    return PrefsShape{PrefsShape::Kind::Usable, "", 0};
}

}  // namespace tangrelle
