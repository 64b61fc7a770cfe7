// Opening the label database: the data folder, the file, the connection's
// settings and the schema check, anew for every label operation.
#pragma once

#include <filesystem>

#include "label_store/sqlite_db.h"
#include "base/result.h"

namespace vorpin {

// Read-write, created when missing, no per-connection mutex (a connection
// never leaves the thread that opened it). The path is a file name only,
// never read as a URI: a data folder named "file:...?mode=memory" is a folder.
inline constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
inline constexpr int kBusyTimeoutMs = 5000;

// The label database's file in the data folder (platform/user_dirs.h).
inline constexpr const char* kDatabaseFileName = "data.db";

// Opens data.db in the data folder the environment names, creating the
// folder and the file when missing, and brings the schema to the current
// version. The error texts are the ones the label commands answer.
Result<Connection> db_open();

// The same with the data folder given.
Result<Connection> db_open_in(const std::filesystem::path& data_folder);

}  // namespace vorpin
