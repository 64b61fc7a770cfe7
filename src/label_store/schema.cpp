// The label database's schema, its version table and the stepwise migration.
#include "label_store/schema.h"

#include <string>

#include "label_store/sqlite_db.h"
#include "label_store/timestamp.h"

namespace vorpin {

namespace {

// `context` + ": " + the failure, as the initialisation reports it.
Error failed(const char* context, const std::string& cause) { return Error{std::string(context) + ": " + cause}; }

// The stored schema version; 0 when the version table has no row.
Result<int32_t> read_version(sqlite3* db) {
  auto query = prepare(db, kReadVersionSql);
  if (!query) return failed("prepare version query failed", query.error());
  if (auto bound = bind_all(query.value().get(), {}); !bound) return failed("query version failed", bound.error());
  auto row = step(query.value().get());
  if (!row) return failed("fetch version row failed", row.error());
  if (!row.value()) return 0;
  auto version = column_i32(query.value().get(), 0);
  if (!version) return failed("get version value failed", version.error());
  return version.value();
}

// Migration step 1: the label table, its key index, and the version row.
Status migrate_to_1(sqlite3* db) {
  if (auto s = execute(db, kCreateLabelsTableSql); !s) return failed("create labels table failed", s.error());
  if (auto s = execute(db, kCreateKeyIndexSql); !s) return failed("create index failed", s.error());
  const std::string now = storage_timestamp_now();
  const SqlValue values[] = {int64_t{1}, std::string_view(now)};
  if (auto s = execute(db, kRecordVersionSql, values); !s) return failed("set db version failed", s.error());
  return ok_status();
}

}  // namespace

Status init_schema(sqlite3* db) {
  if (auto s = execute(db, kCreateVersionTableSql); !s) return failed("create db_version table failed", s.error());
  auto current = read_version(db);
  if (!current) return Error{current.error()};

  // Steps run in ascending order from the one after the stored version; a
  // negative stored version starts at a step number that does not exist.
  for (int64_t version = int64_t{current.value()} + 1; version <= kSchemaVersion; ++version) {
    if (version == 1) {
      if (auto s = migrate_to_1(db); !s) return s;
    } else {
      return Error{"Unknown migration version: " + std::to_string(version)};
    }
  }
  // Only speed depends on the index: a file where it cannot be made (no
  // label table, a read-only file) is used without it.
  (void)execute(db, kCreateUpdatedIndexSql);
  return ok_status();
}

}  // namespace vorpin
