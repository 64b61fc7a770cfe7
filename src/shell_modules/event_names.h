// Names of the events pages listen to and emit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorpin {

// Nothing for a usable event name (letters, digits, '-', '/', ':', '_', at
// least one), else the reason it is refused.
std::optional<std::string> event_name_error(std::string_view name);

}  // namespace vorpin
