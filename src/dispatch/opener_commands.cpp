// The URL and resource-file openers.
#include "dispatch/opener_commands.h"

#include <filesystem>

#include "dispatch/web_address.h"
#include "files/fs_scope.h"
#include "platform/url_opener.h"

namespace vorpin {

namespace {

// The platform's opener, or the error a body reports without one.
Result<UrlOpener*> opener(CommandEnv& env) {
  if (env.platform.opener == nullptr) return Error{"no opener is available"};
  return env.platform.opener;
}

}  // namespace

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
