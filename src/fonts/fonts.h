// The system font list: the family names of the system collection, cleaned,
// sorted and without duplicates, kept in a process-wide cache that the
// start-up warm-up fills.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode_text.h"

#include "platform/font_catalog.h"
#include "base/result.h"

namespace vorpin {

inline constexpr const char* kFontListError = "Failed to get system fonts";

// A font-list cache: empty until first filled, then only ever replaced.
struct FontListCache {
  std::mutex mutex;
  bool poisoned = false;  // a holder failed inside: bypass the cache from then on
  std::optional<std::vector<std::string>> list;
};

// The one cache of the process; created on first use and never freed.
FontListCache& process_font_cache();

// Index of the name to show for a family: the user's locale, then a name of
// the same language, then "en-us", then English, else the first name.
// `names` must not be empty.
size_t choose_family_name(const FontFamilyNames& names, std::string_view user_locale);

// The list rules: trimmed, empty names dropped, sorted by bytes, equal
// neighbours removed.
std::vector<std::string> clean_font_names(std::vector<std::string> names);

// Reads the list afresh from the catalog. Reading stops at the first family
// whose name cannot be read (the families before it are kept).
Result<std::vector<std::string>> enumerate_system_fonts(FontCatalog& catalog);

// The cached list, or a fresh reading stored in the cache on a miss.
Result<std::vector<std::string>> get_system_fonts(FontCatalog& catalog,
                                                  FontListCache& cache = process_font_cache());

// Fills the cache with a fresh reading; never fails.
void prewarm_system_fonts(FontCatalog& catalog, FontListCache& cache = process_font_cache());

}  // namespace vorpin
