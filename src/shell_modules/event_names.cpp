// Event names: a small alphabet that needs no escaping anywhere an event
// name travels.
#include "shell_modules/event_names.h"

#include <algorithm>

namespace vorpin {

std::optional<std::string> event_name_error(std::string_view name) {
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  };
  if (name.empty() || !std::all_of(name.begin(), name.end(), allowed)) {
    return "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  }
  return std::nullopt;
}

}  // namespace vorpin
