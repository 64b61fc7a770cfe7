// The system font collection as the font list reads it: every family with
// its localised names, and the user's locale that picks one of them.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace vorpin {

// One name of a family and the language tag it is given for, lower case
// with "-" separators ("en", "de-de", "zh-tw"); empty when the collection
// names none.
struct LocalizedName {
  std::string locale;
  std::string name;  // UTF-8 as the collection stores it, not yet checked
};

using FontFamilyNames = std::vector<LocalizedName>;

class FontCatalog {
 public:
  virtual ~FontCatalog() = default;

  // The families of the system collection in the collection's order, read
  // afresh. A family whose names cannot be read is returned with no names;
  // an error text when the collection itself cannot be had.
  virtual Result<std::vector<FontFamilyNames>> system_families() = 0;

  // The user's default locale as a lower-case tag ("de-de"), or empty when
  // none is set. Read once and kept.
  virtual std::string user_locale() = 0;
};

}  // namespace vorpin
