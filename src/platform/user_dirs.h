// The user's folders the program keeps its files in: the data folder (the
// label store's and the web view's), the cache folder and the session's
// runtime folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace vorpin {

inline constexpr const char* kDataFolderName = "Vorpin";
inline constexpr const char* kNoDataFolderText = "Failed to get APPDATA environment variable";

// Reads one environment variable; none when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The data folder: APPDATA, else XDG_DATA_HOME, else $HOME/.local/share, each
// joined with "Vorpin". A variable counts when it is set, not empty and valid
// UTF-8; XDG_DATA_HOME also only when absolute, as the XDG rules say.
Result<std::filesystem::path> data_folder_from(const EnvLookup& lookup);

// The data folder named by the process environment.
Result<std::filesystem::path> data_folder();

// Where WebKit keeps the pages' website data: "webview" in the program's
// data folder, the one the label store uses; none when the environment
// names no data folder.
std::optional<std::filesystem::path> website_data_folder();

// Where WebKit keeps its caches: "webview" in the program's folder under the
// cache root (XDG_CACHE_HOME when set, else $HOME/.cache).
std::filesystem::path website_cache_folder();

// The folder for sockets and locks of the running session: XDG_RUNTIME_DIR
// when set, else the program's data folder, else the current folder.
std::filesystem::path runtime_root();

}  // namespace vorpin
