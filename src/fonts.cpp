// The system font list and its cache.
#include "fonts.h"

#include <algorithm>
#include <cstdint>

#include "commands.h"
#include "poison_lock.h"

namespace vorpin {

namespace {

// Lower-case ASCII copy of a language tag, "_" read as "-".
std::string normalise_tag(std::string_view tag) {
  std::string out(tag);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return out;
}

// The language part of a tag: "de" of "de-de".
std::string_view primary_subtag(std::string_view tag) { return tag.substr(0, tag.find('-')); }

// Index of the first name whose tag passes `match`, if any.
template <class Match>
std::optional<size_t> find_name(const FontFamilyNames& names, Match match) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (match(normalise_tag(names[i].locale))) return i;
  }
  return std::nullopt;
}

// Decodes the code point at `text[i]`, advancing `i`; nullopt when the bytes
// there are not well-formed UTF-8.
std::optional<char32_t> decode_utf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length;
  char32_t cp;
  char32_t min;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += length;
  return cp;
}

// The Unicode White_Space property.
bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

}  // namespace

FontListCache& process_font_cache() {
  static FontListCache* cache = new FontListCache();  // never freed: warm-up threads may outlive main
  return *cache;
}

size_t choose_family_name(const FontFamilyNames& names, std::string_view user_locale) {
  const std::string user = normalise_tag(user_locale);
  if (!user.empty()) {
    if (auto i = find_name(names, [&](const std::string& tag) { return tag == user; })) return *i;
    const std::string_view language = primary_subtag(user);
    if (auto i = find_name(names, [&](const std::string& tag) { return primary_subtag(tag) == language; })) {
      return *i;
    }
  }
  if (auto i = find_name(names, [](const std::string& tag) { return tag == "en-us"; })) return *i;
  if (auto i = find_name(names, [](const std::string& tag) { return primary_subtag(tag) == "en"; })) return *i;
  return 0;
}

std::string_view trim_white_space(std::string_view text) {
  // Find the first and the end of the last code point that is not white space.
  size_t begin = text.size();
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    auto cp = decode_utf8(text, i);
    if (!cp) return text;  // not reached for checked names
    if (!is_white_space(*cp)) {
      begin = std::min(begin, at);
      end = i;
    }
  }
  return begin >= end ? std::string_view() : text.substr(begin, end - begin);
}

std::vector<std::string> clean_font_names(std::vector<std::string> names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  for (std::string& name : names) {
    std::string_view trimmed = trim_white_space(name);
    if (!trimmed.empty()) out.emplace_back(trimmed);
  }
  // std::string orders by unsigned bytes, which is code-point order for UTF-8.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

Result<std::vector<std::string>> enumerate_system_fonts(FontCatalog& catalog) {
  auto families = catalog.system_families();
  if (!families) return Error{kFontListError};
  const std::string locale = catalog.user_locale();
  std::vector<std::string> names;
  names.reserve(families.value().size());
  for (const FontFamilyNames& family : families.value()) {
    // A family that cannot be read ends the reading; what was read is kept.
    if (family.empty()) break;
    const std::string& name = family[choose_family_name(family, locale)].name;
    if (!is_valid_utf8(name)) break;
    names.push_back(name);
  }
  return clean_font_names(std::move(names));
}

Result<std::vector<std::string>> get_system_fonts(FontCatalog& catalog, FontListCache& cache) {
  {
    PoisonGuard guard(cache.mutex, cache.poisoned);
    if (!guard.broken() && cache.list) return *cache.list;
  }
  // Read without holding the lock: a warm-up may be reading at the same time.
  auto fresh = enumerate_system_fonts(catalog);
  if (!fresh) return fresh;
  PoisonGuard guard(cache.mutex, cache.poisoned);
  if (!guard.broken()) cache.list = fresh.value();
  return fresh;
}

void prewarm_system_fonts(FontCatalog& catalog, FontListCache& cache) {
  auto fresh = enumerate_system_fonts(catalog);
  if (!fresh) return;
  PoisonGuard guard(cache.mutex, cache.poisoned);
  if (!guard.broken()) cache.list = std::move(fresh).value();
}

// The `list_system_fonts` command.
Result<std::vector<std::string>> list_system_fonts(CommandEnv& env) {
  if (env.platform.fonts == nullptr) return Error{kFontListError};
  return get_system_fonts(*env.platform.fonts);
}

}  // namespace vorpin
