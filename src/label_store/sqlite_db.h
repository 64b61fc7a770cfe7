// A thin layer over SQLite: owned handles, positional binding, stepping and
// column reads, each failure as SQLite's message or a description.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <sqlite3.h>

#include "base/result.h"

namespace vorpin {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// An open database connection; closing it closes the file.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
// A prepared statement; finalised when released.
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A parameter value: NULL, a 64-bit integer, a real or a UTF-8 text.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string_view>;

// SQLite's message for the connection's last failure.
std::string sqlite_message(sqlite3* db);

// Prepares one statement; the error is SQLite's message.
Result<Statement> prepare(sqlite3* db, std::string_view sql);

// Binds the values to ?1, ?2, ... in order. The statement must take exactly
// as many parameters as there are values.
Status bind_all(sqlite3_stmt* stmt, std::span<const SqlValue> values);

// One step: true when a row is ready, false when the statement is done.
Result<bool> step(sqlite3_stmt* stmt);

// Prepares, binds and runs one statement to its end, ignoring any rows.
Status execute(sqlite3* db, std::string_view sql, std::span<const SqlValue> values = {});

// Column readers of the current row. A value of another storage class, or
// text that is not valid UTF-8, is a read failure whose description names
// the column's index, its name and what it holds.
Result<int64_t> column_i64(sqlite3_stmt* stmt, int index);
Result<int32_t> column_i32(sqlite3_stmt* stmt, int index);
Result<double> column_f64(sqlite3_stmt* stmt, int index);  // reals, and integers converted
Result<std::string> column_text(sqlite3_stmt* stmt, int index);
Result<std::optional<std::string>> column_opt_text(sqlite3_stmt* stmt, int index);  // NULL: none

}  // namespace vorpin
