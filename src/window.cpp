// Window and application commands; URL and resource-file openers.
#include "commands.h"

namespace vorpin {

// Answers the window, application and opener commands with the kNotAvailable error and leaves
// their arguments unread, so a caller gets a failed Status and nothing is opened, closed or
// changed. The platform query is the exception and returns fixed text.
Status quit_app(CommandEnv&) { return Error{kNotAvailable}; }
Status close_window(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Status minimize_window(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Status toggle_maximize_window(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }

// The platform this program was built for.
std::string get_platform_info() { return "linux"; }

Status show_about_window(CommandEnv&) { return Error{kNotAvailable}; }
Status show_preferences(CommandEnv&) { return Error{kNotAvailable}; }
Status debug_wmi(CommandEnv&) { return Error{kNotAvailable}; }

// An empty or malformed address gets the same error as a good one.
Status open_website_url(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Status open_external_url(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Status open_url_in_browser(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Status open_resource_file(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }

}  // namespace vorpin
