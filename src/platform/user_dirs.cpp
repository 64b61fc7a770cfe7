// The user's folders the program keeps its files in.
#include "platform/user_dirs.h"

#include <cstdlib>

#include "label_store/data_folder.h"

namespace vorpin {

namespace {

// The value of an environment variable that is set and not empty.
const char* env_value(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

// $HOME, or the current folder when even that is missing.
std::filesystem::path home() {
  const char* h = env_value("HOME");
  return h != nullptr ? std::filesystem::path(h) : std::filesystem::path(".");
}

constexpr const char* kWebViewFolderName = "webview";

}  // namespace

std::optional<std::filesystem::path> website_data_folder() {
  auto folder = data_folder();
  if (!folder) return std::nullopt;
  return folder.value() / kWebViewFolderName;
}

std::filesystem::path website_cache_folder() {
  const char* v = env_value("XDG_CACHE_HOME");
  const std::filesystem::path root = v != nullptr ? std::filesystem::path(v) : home() / ".cache";
  return root / kDataFolderName / kWebViewFolderName;
}

std::filesystem::path runtime_root() {
  if (const char* v = env_value("XDG_RUNTIME_DIR")) return v;
  auto folder = data_folder();
  return folder ? folder.value() : std::filesystem::path(".");
}

}  // namespace vorpin
