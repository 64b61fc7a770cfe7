// The system font list.
#include "commands.h"

namespace vorpin {

Result<std::vector<std::string>> list_system_fonts(CommandEnv&) { return Error{kNotAvailable}; }

}  // namespace vorpin
