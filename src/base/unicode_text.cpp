// Unicode text rules, on ICU's root locale.
#include "base/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace vorpin {

namespace {

// The bytes as UTF-16, ill-formed sequences as U+FFFD; empty on failure.
std::u16string to_utf16(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > INT32_MAX / 2) return {};
  const auto length = static_cast<int32_t>(bytes.size());
  // UTF-16 never needs more units than UTF-8 has bytes.
  std::u16string out(bytes.size(), u'\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, bytes.data(), length, 0xFFFD,
                       nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(written));
  return out;
}

// UTF-16 (well-formed) as UTF-8; empty on failure.
std::string to_utf8(const std::u16string& text) {
  if (text.empty() || text.size() > INT32_MAX / 3) return {};
  std::string out(text.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, text.data(),
              static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(written));
  return out;
}

}  // namespace

// Lower-cases through UTF-16 with the root locale (""), which applies the
// unconditional special mappings and the final-sigma context.
std::string to_lower_full(std::string_view utf8) {
  const std::u16string source = to_utf16(utf8);
  if (source.empty()) return {};
  const auto source_length = static_cast<int32_t>(source.size());
  std::u16string lower(source.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()), source.data(), source_length, "",
                                &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    // Some mappings lengthen the text (U+0130 becomes two units).
    lower.assign(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length = u_strToLower(lower.data(), length, source.data(), source_length, "", &status);
  }
  if (U_FAILURE(status)) return {};
  lower.resize(static_cast<size_t>(length));
  return to_utf8(lower);
}

bool is_valid_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t i = 0;
  while (i < bytes.size()) {
    // Step in bounded chunks: ICU's offsets are 32-bit.
    const size_t chunk_end = std::min(bytes.size(), i + (size_t{1} << 30));
    auto at = static_cast<int32_t>(0);
    const auto length = static_cast<int32_t>(chunk_end - i);
    while (at < length) {
      UChar32 c = 0;
      U8_NEXT(s + i, at, length, c);
      if (c < 0) return false;
    }
    i += static_cast<size_t>(at);
  }
  return true;
}

// Steps over code points from both ends while they are White_Space. An
// ill-formed byte is no white space and ends the step.
std::string_view trim_white_space(std::string_view utf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(s, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(s, begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return utf8.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

// Repairs the bytes on the way through UTF-16.
std::string utf8_lossy(std::string_view bytes) { return to_utf8(to_utf16(bytes)); }

}  // namespace vorpin
