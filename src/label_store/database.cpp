// Opening the label database: the data folder, the file, the connection's
// settings and the schema check, anew for every label operation.
#include "label_store/database.h"

#include <string>
#include <system_error>

#include "label_store/schema.h"
#include "base/unicode_text.h"
#include "platform/user_dirs.h"

namespace vorpin {

Result<Connection> db_open() {
  auto folder = data_folder();
  if (!folder) return Error{folder.error()};
  return db_open_in(folder.value());
}

Result<Connection> db_open_in(const std::filesystem::path& data_folder) {
  std::error_code ec;
  std::filesystem::create_directories(data_folder, ec);
  if (ec) return Error{"Failed to create data directory: " + ec.message()};

  // SQLite takes the path as UTF-8 text ending at the first NUL. A relative
  // path starts with "./", so that not even a URI setting of the library
  // reads "file:..." as a URI.
  std::filesystem::path file = data_folder / kDatabaseFileName;
  if (file.is_relative()) file = std::filesystem::path(".") / file;
  const std::string path = file.string();
  if (!is_valid_utf8(path)) return Error{"DB open error: the database path is not valid UTF-8"};
  if (path.find('\0') != std::string::npos) return Error{"DB open error: the database path holds a NUL character"};

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, kOpenFlags, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) {
    return Error{"DB open error: " + (db ? sqlite_message(db.get()) : std::string(sqlite3_errstr(rc)))};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  if (auto init = init_schema(db.get()); !init) return Error{"DB init error: " + init.error()};
  return db;
}

}  // namespace vorpin
