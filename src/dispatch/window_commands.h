// The window and application commands.
#pragma once

#include <string>

#include "base/result.h"
#include "commands/command_env.h"

namespace vorpin {

// These commands act on the application, on one window picked by its label, or on the pages
// through events; get_platform_info alone takes no environment and returns plain text.
Status quit_app(CommandEnv& env);
Status close_window(CommandEnv& env, const std::string& window_label);
Status minimize_window(CommandEnv& env, const std::string& window_label);
Status toggle_maximize_window(CommandEnv& env, const std::string& window_label);
std::string get_platform_info();
Status show_about_window(CommandEnv& env);
Status show_preferences(CommandEnv& env);

}  // namespace vorpin
