// The window module: what a page may do with a window (its own by default,
// another by its label).
#pragma once

#include <string_view>

#include "commands/command_call.h"
#include "shell_modules/window_host.h"

namespace vorpin {

// Runs one command of the window module for the calling window; false for
// a command the module does not have.
bool run_window_command(WindowHost& host, std::string_view command, CommandCall& call);

}  // namespace vorpin
