// The start-up hand-over from the splash window to the main window.
#include "commands.h"

namespace vorpin {

Status set_complete(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }

}  // namespace vorpin
