// The label database's schema, its version table and the stepwise migration.
#pragma once

#include <sqlite3.h>

#include "base/result.h"

namespace vorpin {

// The version the schema is brought to.
inline constexpr int kSchemaVersion = 1;

// The CREATE texts as the file records them; SQLite keeps each in its schema
// table, so they must not change by a single character.
inline constexpr const char* kCreateVersionTableSql =
    "CREATE TABLE IF NOT EXISTS db_version (\n"
    "            id INTEGER PRIMARY KEY CHECK (id = 1),\n"
    "            version INTEGER NOT NULL,\n"
    "            updated_at TEXT NOT NULL\n"
    "        )";
inline constexpr const char* kReadVersionSql = "SELECT version FROM db_version WHERE id = 1";
inline constexpr const char* kCreateLabelsTableSql =
    "CREATE TABLE IF NOT EXISTS labels (\n"
    "          id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "          name TEXT NOT NULL,\n"
    "          description TEXT,\n"
    "          key TEXT NOT NULL UNIQUE,\n"
    "          width REAL NOT NULL,\n"
    "          height REAL NOT NULL,\n"
    "          shape_type TEXT NOT NULL DEFAULT 'rectangle',\n"
    "          margin REAL NOT NULL DEFAULT 0,\n"
    "          content TEXT NOT NULL,\n"
    "          thumbnail TEXT NOT NULL,\n"
    "          created_at TEXT NOT NULL,\n"
    "          updated_at TEXT NOT NULL\n"
    "        )";
inline constexpr const char* kCreateKeyIndexSql = "CREATE INDEX IF NOT EXISTS idx_labels_key ON labels(key)";
// Gives the list its order (the time of the last change to the millisecond,
// then the row id, which every index ends with) without reading whole rows,
// whose time lies after their content in the file. Not part of any schema
// version: a copy of the program without it reads the file all the same. A
// file may also hold idx_labels_updated_at, on the whole second, which earlier
// copies made and use; it is left as it is for them.
inline constexpr const char* kCreateUpdatedIndexSql =
    "CREATE INDEX IF NOT EXISTS idx_labels_changed_at ON labels(julianday(updated_at))";
inline constexpr const char* kRecordVersionSql =
    "INSERT OR REPLACE INTO db_version (id, version, updated_at) VALUES (1, ?1, ?2)";

// Creates the version table, reads the stored version and runs every
// migration step from there up to kSchemaVersion, then adds the list's
// index. Each statement commits on its own, so a step that fails half-way is
// simply run again next time.
Status init_schema(sqlite3* db);

}  // namespace vorpin
