// Start-up: assembles the application on the desktop shell and runs it.
#pragma once

#include <string>
#include <vector>

#include "commands/app_handle.h"
#include "commands/command_env.h"
#include "base/result.h"

namespace vorpin {

// Assembles and runs the application. Does not return: the shell ends the
// process when the application exits, and a start-up failure ends it with
// exit code 101 and a line on standard error.
void run();

// The set-up function: switches the main window's native decorations off,
// titles it "Label Designer" and starts the back end's warm-up. Always
// succeeds.
Status setup_app(CommandEnv& app);

// A later launch of the program: brings the main window forward. The
// arguments and working folder of that launch are ignored.
void on_second_instance(AppHandle& app, std::vector<std::string> args, std::string cwd);

}  // namespace vorpin
