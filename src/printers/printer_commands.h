// The operations behind the printer commands (the command bodies are
// declared with the others in commands/commands.h).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/services.h"

namespace vorpin {

// The discovered names unchanged, or the listing's error text.
Result<std::vector<std::string>> list_printer_names(const PlatformServices& platform, std::ostream& log);

// The names whose lower-cased form holds a keyword of the list that
// `printer_type` names; all names when it names none.
Result<std::vector<std::string>> filter_printer_names(const PlatformServices& platform,
                                                      std::string_view printer_type, std::ostream& log);

}  // namespace vorpin
