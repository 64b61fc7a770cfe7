// Window and application commands.
#include "dispatch/window_commands.h"

namespace vorpin {

namespace {

// Events to the pages carry no data.
constexpr const char* kNullPayload = "null";

// Emits a payload-less event to every page; the failure carries its context.
Status emit_to_pages(CommandEnv& env, const std::string& event) {
  Status s = env.app.emit_event(event, kNullPayload);
  if (!s) return Error{"Failed to emit " + event + " event: " + s.error()};
  return ok_status();
}

}  // namespace

// Ends the application with exit code 0.
Status quit_app(CommandEnv& env) {
  env.app.exit(0);
  return ok_status();
}

// Asks the calling window to close; its page may still hold the request.
Status close_window(CommandEnv& env, const std::string& window_label) {
  (void)env.app.request_close_window(window_label);  // a window already gone is no error
  return ok_status();
}

// Minimises the calling window.
Status minimize_window(CommandEnv& env, const std::string& window_label) {
  (void)env.app.minimize_window(window_label);  // a failed request is dropped
  return ok_status();
}

// Restores the calling window when maximised, else maximises it.
Status toggle_maximize_window(CommandEnv& env, const std::string& window_label) {
  return env.app.toggle_maximize_window(window_label);
}

// The platform this program was built for.
std::string get_platform_info() { return "linux"; }

// Tells every page to show the about dialog.
Status show_about_window(CommandEnv& env) { return emit_to_pages(env, "show-about"); }

// Tells every page to show the preferences.
Status show_preferences(CommandEnv& env) { return emit_to_pages(env, "show-preferences"); }

}  // namespace vorpin
