// Unicode text rules shared by the printer names, the font names and the
// label store: UTF-8 checks, trimming of White_Space, full lower-case
// mapping and repair of bytes that are not UTF-8. Every function is
// independent of the process's locale.
#pragma once

#include <string>
#include <string_view>

namespace vorpin {

// The text with the full Unicode lower-case mapping (U+0130 becomes "i"
// and a combining dot above; a final capital sigma becomes final small
// sigma). Bytes that are not UTF-8 come out as U+FFFD.
std::string to_lower_full(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The text without the White_Space characters at both ends. Bytes that do
// not decode are kept as they are.
std::string_view trim_white_space(std::string_view utf8);

// The bytes as UTF-8, each ill-formed sequence replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vorpin
