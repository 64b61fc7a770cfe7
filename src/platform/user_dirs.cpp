// The user's folders the program keeps its files in.
#include "platform/user_dirs.h"

#include <cstdlib>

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

}  // namespace

std::filesystem::path app_data_root() {
  if (const char* v = env_value("APPDATA")) return v;
  if (const char* v = env_value("XDG_DATA_HOME")) return v;
  return home() / ".local" / "share";
}

std::filesystem::path cache_root() {
  if (const char* v = env_value("XDG_CACHE_HOME")) return v;
  return home() / ".cache";
}

std::filesystem::path runtime_root() {
  if (const char* v = env_value("XDG_RUNTIME_DIR")) return v;
  return app_data_root();
}

}  // namespace vorpin
