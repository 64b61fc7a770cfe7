// Opening addresses and files through GIO and xdg-open. Every program is
// started with an argument vector; no shell parses the address.
#include "platform/gio/gio_opener.h"

#include <gio/gio.h>

#include <memory>

#include "platform/gio/gobject_ref.h"

namespace vorpin {

namespace {

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
struct GFree {
  void operator()(gchar* p) const { g_free(p); }
};

// The message of a GError, which it frees.
std::string take_message(GError* raw) {
  std::unique_ptr<GError, GErrorFree> error(raw);
  return error ? std::string(error->message) : std::string("unknown error");
}

// An argument vector cannot carry a NUL; cutting the text there would hand
// over a different address.
bool has_nul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace

Status GioOpener::open_with_desktop(const std::string& url) {
  if (has_nul(url)) return Error{"the address contains a NUL character"};
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself.
  gchar program[] = "xdg-open";
  gchar* argv[] = {program, const_cast<gchar*>(url.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) {
    return Error{take_message(error)};
  }
  return ok_status();
}

Status GioOpener::open_in_browser(const std::string& text) {
  if (has_nul(text)) return Error{"the address contains a NUL character"};
  GRef<GAppInfo> browser(g_app_info_get_default_for_uri_scheme("https"));
  if (!browser) return Error{"no default web browser is set (no program handles https addresses)"};
  // The text goes over as it is; the browser's entry decides how it is passed.
  GList uris{const_cast<gchar*>(text.c_str()), nullptr, nullptr};
  GError* error = nullptr;
  if (!g_app_info_launch_uris(browser.get(), &uris, nullptr, &error)) {
    return Error{std::string("could not start the web browser ") + g_app_info_get_name(browser.get()) + ": " +
                 take_message(error)};
  }
  return ok_status();
}

Result<std::string> GioOpener::file_uri(const std::string& path) {
  if (has_nul(path)) return Error{"the path contains a NUL character"};
  GError* error = nullptr;
  std::unique_ptr<gchar, GFree> uri(g_filename_to_uri(path.c_str(), nullptr, &error));
  if (!uri) return Error{take_message(error)};
  return std::string(uri.get());
}

}  // namespace vorpin
