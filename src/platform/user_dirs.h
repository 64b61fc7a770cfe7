// The user's folders the program keeps its files in.
#pragma once

#include <filesystem>

namespace vorpin {

// The application-data root: APPDATA when set, else XDG_DATA_HOME, else
// $HOME/.local/share.
std::filesystem::path app_data_root();

// The cache root: XDG_CACHE_HOME when set, else $HOME/.cache.
std::filesystem::path cache_root();

// The folder for sockets and locks of the running session: XDG_RUNTIME_DIR
// when set, else the application-data root.
std::filesystem::path runtime_root();

}  // namespace vorpin
