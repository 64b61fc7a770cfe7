// ASCII-only text rules, independent of the process's locale: letters A-Z
// folded to a-z, every other byte left as it is.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorpin {

constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole-text comparison where only ASCII letters ignore case.
constexpr bool equals_ascii_nocase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// Upper-case hexadecimal digits, for job data and error codes.
inline constexpr char kHexDigitsUpper[] = "0123456789ABCDEF";

// A code in upper-case hexadecimal without leading zeros: "6BA" for 1722.
inline std::string hex_upper(uint32_t code) {
  std::string hex;
  do {
    hex.insert(hex.begin(), kHexDigitsUpper[code & 0xF]);
    code >>= 4;
  } while (code != 0);
  return hex;
}

}  // namespace vorpin
