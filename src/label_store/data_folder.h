// Where the label database lives: the data folder and the file in it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace vorpin {

inline constexpr const char* kDataFolderName = "Vorpin";
inline constexpr const char* kDatabaseFileName = "data.db";
inline constexpr const char* kNoDataFolderText = "Failed to get APPDATA environment variable";

// Reads one environment variable; none when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The data folder: APPDATA, else XDG_DATA_HOME, else $HOME/.local/share, each
// joined with "Vorpin". A variable counts when it is set, not empty and valid
// UTF-8; XDG_DATA_HOME also only when absolute, as the XDG rules say.
Result<std::filesystem::path> data_folder_from(const EnvLookup& lookup);

// The data folder named by the process environment.
Result<std::filesystem::path> data_folder();

}  // namespace vorpin
