// Window and application commands; URL and resource-file openers.
#include <filesystem>
#include <iostream>

#include "commands/commands.h"
#include "commands/web_address.h"
#include "files/fs_scope.h"
#include "platform/url_opener.h"
#include "printers/class_listing.h"

namespace vorpin {

namespace {

// Events to the pages carry no data.
constexpr const char* kNullPayload = "null";

// The platform's opener, or the error a body reports without one.
Result<UrlOpener*> opener(CommandEnv& env) {
  if (env.platform.opener == nullptr) return Error{"no opener is available"};
  return env.platform.opener;
}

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

// Lists the printing classes of the query layer on the standard output.
Status debug_wmi(CommandEnv& env) { return debug_list_record_classes(env.platform.queues, std::cout); }

// Opens a web or mail address with the program the desktop associates with it.
Status open_website_url(CommandEnv& env, const std::string& url) {
  if (Status valid = check_web_address(url, MailAddresses::accepted); !valid) {
    return Error{"Failed to open URL: refused, " + valid.error() +
                 "; only absolute http:, https: and mailto: addresses are opened"};
  }
  auto o = opener(env);
  if (!o) return Error{"Failed to open URL: " + o.error()};
  Status s = o.value()->open_with_desktop(url);
  if (!s) return Error{"Failed to open URL: " + s.error()};
  return ok_status();
}

// Opens a web address in the default web browser.
Status open_external_url(CommandEnv& env, const std::string& url) {
  if (Status valid = check_web_address(url, MailAddresses::refused); !valid) {
    return Error{"Refused to open the address: " + valid.error() +
                 "; only absolute http: and https: addresses open in the browser"};
  }
  auto o = opener(env);
  if (!o) return Error{o.error()};
  return o.value()->open_in_browser(url);
}

// The same operation under the name the page uses.
Status open_url_in_browser(CommandEnv& env, const std::string& url) { return open_external_url(env, url); }

// Opens a file or folder below the resource folder in the default web browser.
// The name may not lead out of the folder, by parent steps, an absolute path
// or a link.
Status open_resource_file(CommandEnv& env, const std::string& filename) {
  namespace fs = std::filesystem;
  const std::string folder = env.app.resource_dir();
  if (folder.empty()) return Error{"Failed to get resource directory: the application has no resource folder"};

  // An absolute name replaces the folder; an empty one names the folder itself.
  const fs::path file = fs::path(folder) / filename;

  std::error_code ec;
  const fs::path canonical_folder = fs::canonical(folder, ec);
  if (ec) return Error{"Failed to resolve resource directory: " + ec.message()};

  // A name with a NUL names no file (the system would cut it short).
  if (filename.find('\0') != std::string::npos) return Error{"Resource file not found: " + filename};
  const fs::path canonical_file = fs::canonical(file, ec);
  if (ec) return Error{"Resource file not found: " + filename};
  if (!path_within(canonical_file, canonical_folder)) return Error{"Invalid resource file path: " + filename};
  if (!fs::exists(file, ec)) return Error{"Resource file not found: " + filename};

  // The address names the path as formed, its bytes percent-encoded.
  auto o = opener(env);
  if (!o) return Error{"Failed to open file: " + o.error()};
  auto uri = o.value()->file_uri(file.string());
  if (!uri) return Error{"Failed to open file: " + uri.error()};
  Status s = o.value()->open_in_browser(uri.value());
  if (!s) return Error{"Failed to open file: " + s.error()};
  return ok_status();
}

}  // namespace vorpin
