// The user's folders the program keeps its files in.
#pragma once

#include <filesystem>
#include <optional>

namespace vorpin {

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
