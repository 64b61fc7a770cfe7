// The desktop shell on GTK 3 and WebKitGTK: the configured windows with
// their web views, the vorpin:// pages, the command bridge, events to the
// pages and the single running instance. This header is what start-up
// registers on the shell; the GTK side stays in the shell's own files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/app_handle.h"
#include "commands/command_env.h"
#include "config/config.h"
#include "commands/command_call.h"
#include "base/result.h"
#include "commands/setup_state.h"
#include "platform/services.h"

namespace vorpin {

// What the application registers on the shell before it runs, in the order
// start-up registers it.
struct ShellBuilder {
  // The single-instance callback: run in the running instance when the
  // program is launched again, with that launch's arguments and folder.
  std::function<void(AppHandle& app, std::vector<std::string> args, std::string cwd)> on_second_instance;
  // The managed start-up state; it outlives the shell.
  SetupState* setup_state = nullptr;
  // The platform services the command bodies reach; they outlive the shell.
  PlatformServices* platform = nullptr;
  // Called once, after the configured windows exist and before the event
  // loop runs. An error ends start-up.
  std::function<Status(CommandEnv& app)> setup;
  // Receives every application command of the pages; false for a name it
  // does not know.
  std::function<bool(CommandCall call, CommandEnv& env)> command_handler;
};

// Environment variable that turns on WebDriver automation (value "1").
inline constexpr const char* kAutomationVariable = "VORPIN_AUTOMATION";
// Environment variable that writes start-up timing lines to standard error.
inline constexpr const char* kStartupTraceVariable = "VORPIN_STARTUP_TRACE";

// Builds the application from the builder and the context and runs its event
// loop; the process then ends with the application's exit code. A launch
// that finds the program running hands over to it and ends with code 0.
// Returns only when start-up fails, with the error.
Error run_shell(ShellBuilder builder, AppContext context);

}  // namespace vorpin
