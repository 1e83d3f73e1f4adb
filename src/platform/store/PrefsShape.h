#pragma once

#include <string>

struct sqlite3;

namespace tangrelle {

// Whether an opened database's prefs table is one the settings store can use safely.
struct PrefsShape {
    enum class Kind {
        Missing,   // no object named prefs: a fresh store creates it
        Usable,
        Unusable,  // another shape: the store would lose or refuse values
        Unknown,   // the schema could not be read (rc says why)
    };
    Kind kind = Kind::Unknown;
    std::string problem;  // what is wrong, for the log (Unusable, Unknown)
    int rc = 0;           // SQLite result code of a failed schema read (Unknown)
};

// Usable means: a table (not a view), exactly the columns key and value; key of text
// affinity with a unique, whole, binary-collated index on it alone (so an upsert finds the
// row); value without affinity, so integers and texts keep their kinds (ANY in a STRICT
// table); no CHECK constraints and no triggers, which could refuse or change writes.
PrefsShape checkPrefsShape(sqlite3* db);

// SQLite's affinity of a declared column type: "INTEGER", "TEXT", "BLOB", "REAL" or
// "NUMERIC" (the rules of SQLite's type affinity; an empty type is BLOB).
std::string columnAffinity(const std::string& declaredType);

}  // namespace tangrelle
