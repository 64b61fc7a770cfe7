// Unicode rules the printer names are compared by: full lower-case mapping,
// trimming of White_Space and repair of bytes that are not UTF-8. Every
// function is independent of the process's locale.
#pragma once

#include <string>
#include <string_view>

namespace vorpin {

// The text with the full Unicode lower-case mapping (U+0130 becomes "i"
// and a combining dot above; a final capital sigma becomes final small
// sigma). Bytes that are not UTF-8 come out as U+FFFD.
std::string to_lower_full(std::string_view utf8);

// The text without the White_Space characters at both ends.
std::string_view trim_white_space(std::string_view utf8);

// The bytes as UTF-8, each ill-formed sequence replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vorpin
