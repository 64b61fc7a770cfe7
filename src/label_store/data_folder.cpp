// Where the label database lives: the data folder and the file in it.
#include "label_store/data_folder.h"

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

}  // namespace vorpin
