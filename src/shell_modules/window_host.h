// What the shell's modules ask of the windows a page's call acts on. The
// desktop shell carries it out on its windows and web views; the modules
// decide everything else (which call is allowed, what its arguments mean,
// what the page hears back). Every call comes on the event-loop thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorpin {

// The save dialog as the shell shows it.
struct SaveDialogRequest {
  struct Filter {
    std::string name;
    std::vector<std::string> patterns;  // file-name patterns, e.g. "*.[pP][nN][gG]"
  };
  std::string title;
  std::optional<std::string> folder;  // where it opens
  std::optional<std::string> name;    // the file name it proposes
  std::vector<Filter> filters;
};

// Called once when the save dialog ends: the path the user picked, or none
// for a cancelled dialog.
using SaveDialogDone = std::function<void(std::optional<std::string> picked)>;

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The windows by label; the labels in byte order.
  virtual bool has_window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() = 0;

  // A close request (which the window's page may hold) and the destruction
  // of a window, both carried out from the event loop after the current
  // call has been answered: the window's page may be the caller.
  virtual void request_close(std::string_view label) = 0;
  virtual void destroy(std::string_view label) = 0;

  virtual void minimize(std::string_view label) = 0;
  virtual void maximize(std::string_view label) = 0;
  virtual void unmaximize(std::string_view label) = 0;
  virtual bool is_maximized(std::string_view label) = 0;
  virtual void focus(std::string_view label) = 0;
  // Starts moving the window with the mouse button that is held down in its
  // page; false when none is.
  virtual bool start_move(std::string_view label) = 0;

  // Sends an event with a JSON payload to the window's page.
  virtual void emit_to(std::string_view label, std::string_view event, std::string_view payload_json) = 0;

  // Shows the save dialog over the window; `done` runs later, on the event loop.
  virtual void show_save_dialog(std::string_view label, const SaveDialogRequest& request, SaveDialogDone done) = 0;

  // The version of the web engine the pages run on, "MAJOR.MINOR.MICRO".
  virtual std::string engine_version() = 0;
};

// Maximizes the window, or gives a maximized one its size back.
inline void toggle_maximize(WindowHost& host, std::string_view label) {
  if (host.is_maximized(label)) {
    host.unmaximize(label);
  } else {
    host.maximize(label);
  }
}

}  // namespace vorpin
