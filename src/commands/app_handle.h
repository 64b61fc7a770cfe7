// What command bodies and start-up ask of the running application: its
// windows by label, events to the pages, the exit. The shell implements it;
// the command-line invoker has a headless one without windows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vorpin {

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Window operations by label. A missing window gives an error text; each
  // operation is carried out on the event-loop thread.
  virtual bool has_window(std::string_view label) = 0;
  virtual Status show_window(std::string_view label) = 0;
  virtual Status hide_window(std::string_view label) = 0;
  virtual Status focus_window(std::string_view label) = 0;
  virtual Status request_close_window(std::string_view label) = 0;  // the page may hold it
  virtual Status destroy_window(std::string_view label) = 0;
  virtual Status set_window_title(std::string_view label, std::string_view title) = 0;
  virtual Status set_window_decorations(std::string_view label, bool on) = 0;
  virtual Status minimize_window(std::string_view label) = 0;
  virtual Status toggle_maximize_window(std::string_view label) = 0;

  // Sends an event with a JSON payload to every page.
  virtual Status emit_event(std::string_view event, std::string_view payload_json) = 0;

  // Ends the application with the exit code.
  virtual void exit(int code) = 0;

  // Folder of the application's resource files.
  virtual std::string resource_dir() = 0;

  // Runs the function on the event-loop thread.
  virtual void post_to_main(std::function<void()> fn) = 0;
};

// An application without windows: every window is missing, events go nowhere.
class HeadlessApp final : public AppHandle {
 public:
  bool has_window(std::string_view) override { return false; }
  Status show_window(std::string_view label) override { return missing(label); }
  Status hide_window(std::string_view label) override { return missing(label); }
  Status focus_window(std::string_view label) override { return missing(label); }
  Status request_close_window(std::string_view label) override { return missing(label); }
  Status destroy_window(std::string_view label) override { return missing(label); }
  Status set_window_title(std::string_view label, std::string_view) override { return missing(label); }
  Status set_window_decorations(std::string_view label, bool) override { return missing(label); }
  Status minimize_window(std::string_view label) override { return missing(label); }
  Status toggle_maximize_window(std::string_view label) override { return missing(label); }
  Status emit_event(std::string_view, std::string_view) override { return ok_status(); }
  void exit(int code) override { exit_code = code; exited = true; }
  std::string resource_dir() override { return resources; }
  void post_to_main(std::function<void()> fn) override { fn(); }

  bool exited = false;
  int exit_code = 0;
  std::string resources;

 private:
  static Status missing(std::string_view label) { return Error{"window not found: " + std::string(label)}; }
};

}  // namespace vorpin
