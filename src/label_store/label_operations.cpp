// The six label operations. Each opens its own connection, runs its
// statements with bound parameters and closes the connection before it
// returns; the error texts are the ones the label commands answer.
#include "label_store/label_operations.h"

#include <algorithm>

#include "label_store/database.h"
#include "label_store/row_readers.h"
#include "label_store/sqlite_db.h"
#include "label_store/timestamp.h"
#include "base/unicode_text.h"

namespace vorpin {

namespace {

constexpr const char* kInsertSql =
    "INSERT INTO labels (name, description, key, width, height, shape_type, margin, content, thumbnail, "
    "created_at, updated_at)\n"
    "       VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
constexpr const char* kCountSql =
    "SELECT COUNT(*) FROM labels WHERE ?1 IS NULL OR name LIKE ?1 OR description LIKE ?1";
// Newest first, to the millisecond, then the newer row first: labels changed
// within one second keep their order too. An unreadable time is NULL and
// comes last. The index on julianday(updated_at) gives this order.
constexpr const char* kPageSql =
    "SELECT id, name, description, key, width, height, thumbnail, updated_at FROM labels WHERE ?1 IS NULL OR name "
    "LIKE ?1 OR description LIKE ?1 ORDER BY julianday(updated_at) DESC, id DESC LIMIT ?2 OFFSET ?3";
constexpr const char* kGetByIdSql = "SELECT name, description, key, width, height, content FROM labels WHERE id = ?1";
constexpr const char* kGetByKeySql =
    "SELECT id, name, description, key, width, height, shape_type, margin, content, thumbnail, created_at, "
    "updated_at FROM labels WHERE key = ?1";
constexpr const char* kUpdateSql =
    "UPDATE labels\n"
    "       SET name = ?1,\n"
    "           description = ?2,\n"
    "           width = ?3,\n"
    "           height = ?4,\n"
    "           shape_type = ?5,\n"
    "           margin = ?6,\n"
    "           content = ?7,\n"
    "           thumbnail = ?8,\n"
    "           updated_at = ?9\n"
    "       WHERE id = ?10";
constexpr const char* kDeleteSql = "DELETE FROM labels WHERE id = ?1";
// A listing reads each page it needs once, on a connection of its own: a
// cache that grew to SQLite's default 2 MB would cost more to take and give
// back on every call than it saves. Only speed depends on it.
constexpr const char* kListingCacheSql = "PRAGMA cache_size = 64";

// The search pattern as a parameter: text, or NULL for none.
SqlValue pattern_value(const std::optional<std::string>& pattern) {
  if (pattern) return std::string_view(*pattern);
  return nullptr;
}

// Prepares and binds a query; the error is the database's text alone.
Result<Statement> bound_query(sqlite3* db, const char* sql, std::span<const SqlValue> values) {
  auto stmt = prepare(db, sql);
  if (!stmt) return stmt;
  if (auto bound = bind_all(stmt.value().get(), values); !bound) return Error{bound.error()};
  return stmt;
}

// Runs a query that yields at most one row of interest and reads it.
template <class Reader>
auto first_row(sqlite3* db, const char* sql, std::span<const SqlValue> values, Reader read)
    -> decltype(read(nullptr)) {
  auto stmt = bound_query(db, sql, values);
  if (!stmt) return Error{stmt.error()};
  auto row = step(stmt.value().get());
  if (!row) return Error{row.error()};
  if (!row.value()) return Error{kLabelNotFoundText};
  return read(stmt.value().get());
}

}  // namespace

bool is_valid_label_key(const std::string& key) {
  return key.size() == 10 &&
         std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::string> label_search_pattern(const std::optional<std::string>& keyword) {
  if (!keyword) return std::nullopt;
  const std::string_view trimmed = trim_white_space(*keyword);
  if (trimmed.empty()) return std::nullopt;
  std::string pattern = "%";
  pattern += trimmed;
  pattern += '%';
  return pattern;
}

Result<int64_t> db_insert_label(SaveLabelArgs args) {
  if (!is_valid_label_key(args.key)) return Error{kInvalidKeyText};
  auto db = db_open();
  if (!db) return Error{db.error()};

  // One timestamp for both time columns, so a new row's are equal.
  const std::string now = storage_timestamp_now();
  const SqlValue values[] = {std::string_view(args.name), std::string_view(args.description),
                             std::string_view(args.key), args.width, args.height,
                             std::string_view(args.shape_type), args.margin, std::string_view(args.content),
                             std::string_view(args.thumbnail), std::string_view(now), std::string_view(now)};
  if (auto s = execute(db.value().get(), kInsertSql, values); !s) return Error{"DB insert error: " + s.error()};
  return static_cast<int64_t>(sqlite3_last_insert_rowid(db.value().get()));
}

Result<LabelPage> db_list_labels(ListLabelsArgs args) {
  auto db = db_open();
  if (!db) return Error{db.error()};
  (void)execute(db.value().get(), kListingCacheSql);
  const std::optional<std::string> pattern = label_search_pattern(args.keyword);

  LabelPage page;
  // SQLite's LIKE ends a pattern at a NUL, which would make "%\0zzz%" match
  // every row: a keyword holding a NUL matches none.
  if (pattern && pattern->find('\0') != std::string::npos) return page;
  {
    const SqlValue values[] = {pattern_value(pattern)};
    auto total = first_row(db.value().get(), kCountSql, values,
                           [](sqlite3_stmt* row) { return column_i64(row, 0); });
    if (!total) return Error{total.error()};
    page.total = total.value();
  }

  const SqlValue values[] = {pattern_value(pattern), args.limit, args.offset};
  auto stmt = bound_query(db.value().get(), kPageSql, values);
  if (!stmt) return Error{stmt.error()};
  while (true) {
    auto row = step(stmt.value().get());
    if (!row) return Error{row.error()};
    if (!row.value()) break;
    auto summary = map_label_summary(stmt.value().get());
    if (!summary) return Error{summary.error()};
    page.rows.push_back(std::move(summary).value());
  }
  return page;
}

Result<LabelContentRow> db_get_label(int64_t id) {
  auto db = db_open();
  if (!db) return Error{db.error()};
  const SqlValue values[] = {id};
  return first_row(db.value().get(), kGetByIdSql, values, read_label_content_row);
}

Result<StoredLabel> db_get_label_by_key(std::string key) {
  auto db = db_open();
  if (!db) return Error{db.error()};
  const SqlValue values[] = {std::string_view(key)};
  return first_row(db.value().get(), kGetByKeySql, values, read_stored_label);
}

Status db_update_label(UpdateLabelArgs args) {
  auto db = db_open();
  if (!db) return Error{db.error()};
  const std::string now = storage_timestamp_now();
  const SqlValue values[] = {std::string_view(args.name), std::string_view(args.description), args.width,
                             args.height, std::string_view(args.shape_type), args.margin,
                             std::string_view(args.content), std::string_view(args.thumbnail),
                             std::string_view(now), args.id};
  if (auto s = execute(db.value().get(), kUpdateSql, values); !s) return Error{"DB update error: " + s.error()};
  // A matched row counts as changed even when its values stay the same.
  if (sqlite3_changes64(db.value().get()) == 0) return Error{kLabelNotFoundText};
  return ok_status();
}

Status db_delete_label(int64_t id) {
  auto db = db_open();
  if (!db) return Error{db.error()};
  const SqlValue values[] = {id};
  if (auto s = execute(db.value().get(), kDeleteSql, values); !s) return Error{"DB delete error: " + s.error()};
  return ok_status();
}

}  // namespace vorpin
