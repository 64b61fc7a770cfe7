// The system font collection read through fontconfig.
#include "platform/fontconfig/fontconfig_catalog.h"

#include "base/ascii.h"

#include <cstdlib>
#include <memory>

#include <fontconfig/fontconfig.h>

namespace vorpin {

namespace {

// Lists the font families fontconfig knows and derives the user's language tag from the
// environment. A listing asks the process-wide configuration for a font set, then copies each
// pattern's names into plain strings, so nothing returned points into fontconfig's memory. The
// deleters release the pattern, object set and font set on every return path, while the
// configuration and the locale tag are computed once and kept.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The configuration shared by the whole process: loaded on first use and
// never released, with rescanning off so that a listing never looks for
// newly installed fonts.
FcConfig* shared_config() {
  // A failed load is kept too: later calls get the same null and do not try again.
  static FcConfig* config = [] {
    FcConfig* c = FcInitLoadConfigAndFonts();
    if (c != nullptr) FcConfigSetRescanInterval(c, 0);
    return c;
  }();
  return config;
}

// Reads the family names of one listed pattern with their languages.
FontFamilyNames family_names(FcPattern* pattern) {
  FontFamilyNames names;
  FcChar8* family = nullptr;
  // Index i pairs a family name with its language, so both lookups must use the same i. The first
  // index without a family ends the loop; a pattern with none gives an empty list.
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    FcChar8* lang = nullptr;
    LocalizedName n;
    n.name = reinterpret_cast<const char*>(family);
    if (FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch) {
      n.locale = reinterpret_cast<const char*>(lang);
    }
    names.push_back(std::move(n));
  }
  return names;
}

}  // namespace

std::string posix_locale_tag(std::string_view locale_name) {
  // language[_territory][.codeset][@modifier]
  std::string_view name = locale_name.substr(0, locale_name.find_first_of(".@"));
  // The suffix is already cut, so "C.UTF-8" arrives here as "C" and gives the empty tag.
  if (name.empty() || name == "C" || name == "POSIX") return {};
  std::string tag(name);
  for (char& c : tag) {
    if (c == '_') c = '-';
    c = ascii_lower(c);
  }
  return tag;
}

Result<std::vector<FontFamilyNames>> FontconfigCatalog::system_families() {
  FcConfig* config = shared_config();
  if (config == nullptr) return Error{"fontconfig could not load its configuration"};
  // An empty pattern restricts nothing, so it matches every font; the object set limits what is
  // returned to names and languages.
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
  if (!pattern || !objects) return Error{"fontconfig is out of memory"};
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(config, pattern.get(), objects.get()));
  if (!fonts) return Error{"fontconfig could not list the fonts"};
  std::vector<FontFamilyNames> families;
  families.reserve(static_cast<size_t>(fonts->nfont));
  for (int i = 0; i < fonts->nfont; ++i) families.push_back(family_names(fonts->fonts[i]));
  return families;
}

std::string FontconfigCatalog::user_locale() {
  static const std::string tag = [] {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(var);
      // An empty variable counts as unset, but "C" does not: LC_ALL=C with LANG=de_DE.UTF-8 stops
      // at LC_ALL and gives the empty tag.
      if (value != nullptr && *value != '\0') return posix_locale_tag(value);
    }
    return std::string();
  }();
  return tag;
}

}  // namespace vorpin
