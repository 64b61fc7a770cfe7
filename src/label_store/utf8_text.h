// UTF-8 checks of text that crosses into or out of the label store.
#pragma once

#include <string_view>

namespace vorpin {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// `text` without the Unicode white space (the White_Space property) at both
// ends. Bytes that do not decode are kept as they are.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace vorpin
