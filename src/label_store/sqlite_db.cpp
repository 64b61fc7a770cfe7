// A thin layer over SQLite: owned handles, positional binding, stepping and
// column reads, each failure as SQLite's message or a description.
#include "label_store/sqlite_db.h"

#include <limits>

#include "base/unicode_text.h"

namespace vorpin {

namespace {

// The storage class of a column value as the read failures name it.
const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "integer";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "blob";
    default:
      // SQLITE_NULL is the one storage class without its own case, so it lands here.
      return "NULL";
  }
}

// "column 2 (description): ..." for a read failure.
std::string column_failure(sqlite3_stmt* stmt, int index, std::string_view what) {
  // Column indexes count from 0, and SQLite gives a null name when the index is out of range or
  // memory runs out, hence the "?".
  const char* name = sqlite3_column_name(stmt, index);
  std::string text = "cannot read column " + std::to_string(index) + " (" + (name ? name : "?") + "): ";
  text.append(what);
  return text;
}

// Reads the storage class again for the message, so it has to run before a sqlite3_column_* call
// converts the value; after a conversion the reported type is undefined.
std::string wrong_class(sqlite3_stmt* stmt, int index, std::string_view expected) {
  return column_failure(stmt, index,
                        std::string("found ") + storage_class_name(sqlite3_column_type(stmt, index)) +
                            ", expected " + std::string(expected));
}

}  // namespace

// The copy matters: SQLite owns the message buffer and may overwrite it on the next call on this
// connection.
std::string sqlite_message(sqlite3* db) { return sqlite3_errmsg(db); }

Result<Statement> prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  // Owned before rc is looked at, so every return below releases it; a failed prepare leaves raw
  // null, which the owner ignores.
  Statement stmt(raw);
  if (rc != SQLITE_OK) return Error{sqlite_message(db)};
  // Empty text or a lone comment compiles to SQLITE_OK with a null statement, which would
  // otherwise pass as a success.
  if (!stmt) return Error{"the statement text holds no statement"};
  return stmt;
}

Status bind_all(sqlite3_stmt* stmt, std::span<const SqlValue> values) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  // SQLite runs unbound parameters as NULL without complaint, so a short list has to be caught
  // here. The count is the highest parameter number: a statement with ?1 and ?2 takes 2, however
  // often each appears.
  if (expected != static_cast<int>(values.size())) {
    return Error{"wrong number of parameters: the statement takes " + std::to_string(expected) + ", " +
                 std::to_string(values.size()) + " given"};
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // Parameters count from 1, unlike columns: values[0] goes to ?1.
    const int position = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<int64_t>(&values[i])) {
      rc = sqlite3_bind_int64(stmt, position, *integer);
    } else if (const auto* real = std::get_if<double>(&values[i])) {
      rc = sqlite3_bind_double(stmt, position, *real);
    } else if (const auto* text = std::get_if<std::string_view>(&values[i])) {
      // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the viewed text need not
      // outlive it.
      rc = sqlite3_bind_text64(stmt, position, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
      rc = sqlite3_bind_null(stmt, position);
    }
    if (rc != SQLITE_OK) return Error{sqlite_message(sqlite3_db_handle(stmt))};
  }
  return ok_status();
}

Result<bool> step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return Error{sqlite_message(sqlite3_db_handle(stmt))};
}

Status execute(sqlite3* db, std::string_view sql, std::span<const SqlValue> values) {
  auto stmt = prepare(db, sql);
  if (!stmt) return Error{stmt.error()};
  if (auto bound = bind_all(stmt.value().get(), values); !bound) return bound;
  // A statement's work is complete only once it reports done, so rows are stepped past rather than
  // stopping at the first.
  while (true) {
    auto more = step(stmt.value().get());
    if (!more) return Error{more.error()};
    if (!more.value()) return ok_status();
  }
}

Result<int64_t> column_i64(sqlite3_stmt* stmt, int index) {
  // Checked first because sqlite3_column_int64 converts instead of failing: NULL or the text 'abc'
  // would read as 0.
  if (sqlite3_column_type(stmt, index) != SQLITE_INTEGER) return Error{wrong_class(stmt, index, "integer")};
  return static_cast<int64_t>(sqlite3_column_int64(stmt, index));
}

Result<int32_t> column_i32(sqlite3_stmt* stmt, int index) {
  auto value = column_i64(stmt, index);
  if (!value) return Error{value.error()};
  // Compared at 64 bits, before narrowing: 2147483647 passes, 2147483648 is refused.
  if (value.value() < std::numeric_limits<int32_t>::min() || value.value() > std::numeric_limits<int32_t>::max()) {
    return Error{column_failure(stmt, index,
                                "integer " + std::to_string(value.value()) + " is outside the 32-bit range")};
  }
  return static_cast<int32_t>(value.value());
}

Result<double> column_f64(sqlite3_stmt* stmt, int index) {
  const int type = sqlite3_column_type(stmt, index);
  if (type == SQLITE_FLOAT) return sqlite3_column_double(stmt, index);
  // A whole number may be stored as an integer where the column has no REAL affinity, so 5 reads
  // as 5.0; beyond 2^53 the conversion may round.
  if (type == SQLITE_INTEGER) return static_cast<double>(sqlite3_column_int64(stmt, index));
  return Error{wrong_class(stmt, index, "real")};
}

Result<std::string> column_text(sqlite3_stmt* stmt, int index) {
  if (sqlite3_column_type(stmt, index) != SQLITE_TEXT) return Error{wrong_class(stmt, index, "text")};
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
  // The length is asked for after sqlite3_column_text, so it counts the UTF-8 bytes just produced,
  // and text with an embedded zero byte is kept whole. The copy outlives the next step, which
  // invalidates SQLite's pointer.
  std::string text(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, index)));
  // SQLite stores text without checking its encoding.
  if (!is_valid_utf8(text)) return Error{column_failure(stmt, index, "the text is not valid UTF-8")};
  return text;
}

Result<std::optional<std::string>> column_opt_text(sqlite3_stmt* stmt, int index) {
  // Keeps NULL apart from empty text, which comes back as a present, empty string.
  if (sqlite3_column_type(stmt, index) == SQLITE_NULL) return std::optional<std::string>{};
  auto text = column_text(stmt, index);
  if (!text) return Error{text.error()};
  return std::optional<std::string>(std::move(text).value());
}

}  // namespace vorpin
