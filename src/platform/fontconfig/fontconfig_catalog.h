// The system font collection read through fontconfig.
#pragma once

#include <string>
#include <string_view>

#include "platform/font_catalog.h"

namespace vorpin {

// The language tag of a POSIX locale name: "de_DE.UTF-8@euro" gives "de-de";
// "C", "POSIX" and an empty name give the empty text.
std::string posix_locale_tag(std::string_view locale_name);

class FontconfigCatalog final : public FontCatalog {
 public:
  // One pattern per family of the fontconfig configuration (FONTCONFIG_FILE
  // is honoured), each family name with its FC_FAMILYLANG.
  Result<std::vector<FontFamilyNames>> system_families() override;

  // From LC_ALL, else LC_MESSAGES, else LANG: the first that is set.
  std::string user_locale() override;
};

}  // namespace vorpin
