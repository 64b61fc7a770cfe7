// The application module: the application's name, version and identifier
// as the package information and the configuration give them, and the
// version of the web engine the shell runs on.
#pragma once

#include <string_view>

#include "commands/command_call.h"
#include "config/config.h"
#include "shell_modules/window_host.h"

namespace vorpin {

// Runs one command of the application module; false for a command the
// module does not have.
bool run_app_command(const AppContext& context, WindowHost& host, std::string_view command, CommandCall& call);

}  // namespace vorpin
