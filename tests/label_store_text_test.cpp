// Text rules of the label store: UTF-8 checks, the keyword's trimming into a
// search pattern, and the key check.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "label_store/label_operations.h"
#include "base/unicode_text.h"

namespace vorpin {
namespace {

TEST(Utf8Text, WellFormedOnly) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII\t\n", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB7", true},
      {std::string("nul\0inside", 10), true},
      {"\xFF", false},
      {"\xC3", false},                  // cut short
      {"\x80", false},                  // lone continuation
      {"\xC0\xAF", false},              // overlong '/'
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xED\xA0\x80", false},          // surrogate U+D800
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(SearchPattern, KeywordTrimmedByUnicodeWhiteSpace) {
  const struct {
    std::optional<std::string> keyword;
    std::optional<std::string> pattern;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\t\n\v\f\r", std::nullopt},
      {" Box ", "%Box%"},
      {"100%", "%100%%"},
      {"_", "%_%"},
      {"a b", "%a b%"},
      // U+0085, U+00A0, U+1680, U+2000, U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
      {"\xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x80x\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80",
       "%x%"},
      // Not white space: U+200B ZERO WIDTH SPACE and U+FEFF stay.
      {"\xE2\x80\x8B" "x" "\xEF\xBB\xBF", "%\xE2\x80\x8B" "x" "\xEF\xBB\xBF%"},
      {"\xE3\x80\x80\xE3\x80\x80", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(label_search_pattern(c.keyword), c.pattern) << testing::PrintToString(c.keyword);
  }
}

TEST(LabelKey, TenBytesAllBelow0x80) {
  const struct {
    std::string key;
    bool valid;
  } cases[] = {
      {"ABCDEFGHIJ", true},
      {"abc123XYZ0", true},
      {"ABCDEFGH\tJ", true},
      {std::string("ABCDEFGHI\0", 10), true},
      {"ABCDEFGHI", false},
      {"ABCDEFGHIJK", false},
      {"ABCDEFGHI\xC3\xA9", false},  // 10 characters, 11 bytes
      {"ABCDEFGH\xC3\xA9", false},    // 10 bytes, 9 characters
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_label_key(c.key), c.valid) << testing::PrintToString(c.key);
}

}  // namespace
}  // namespace vorpin
