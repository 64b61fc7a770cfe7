// The system font list and its cache.
#include "fonts/fonts.h"

#include <algorithm>
#include <cstdint>

#include "fonts/font_commands.h"
#include "base/poison_lock.h"
#include "base/ascii.h"
#include "base/unicode_text.h"

namespace vorpin {

namespace {

// Lower-case ASCII copy of a language tag, "_" read as "-".
std::string normalise_tag(std::string_view tag) {
  std::string out(tag);
  for (char& c : out) {
    c = ascii_lower(c);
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
