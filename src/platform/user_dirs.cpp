// The user's folders the program keeps its files in.
#include "platform/user_dirs.h"

#include <cstdlib>

#include "base/unicode_text.h"

namespace vorpin {

namespace {

// A variable's value when it is usable as a folder name.
std::optional<std::string> usable(const EnvLookup& lookup, const char* name) {
  auto value = lookup(name);
  if (!value || value->empty() || !is_valid_utf8(*value)) return std::nullopt;
  return value;
}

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

Result<std::filesystem::path> data_folder_from(const EnvLookup& lookup) {
  if (auto appdata = usable(lookup, "APPDATA")) return std::filesystem::path(*appdata) / kDataFolderName;
  if (auto xdg = usable(lookup, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / kDataFolderName;
  }
  if (auto home = usable(lookup, "HOME")) {
    return std::filesystem::path(*home) / ".local" / "share" / kDataFolderName;
  }
  return Error{kNoDataFolderText};
}

Result<std::filesystem::path> data_folder() {
  return data_folder_from([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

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
