// The shell's windows as the shell's modules and the application handle
// reach them: each operation is the GTK or WebKit call on the window of the
// label (main thread); a window that is gone is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell_modules/window_host.h"

namespace vorpin::shell {

class GtkShell;

class GtkWindowHost final : public WindowHost {
 public:
  explicit GtkWindowHost(GtkShell& shell) : shell_(shell) {}

  bool has_window(std::string_view label) override;
  std::vector<std::string> window_labels() override;
  void request_close(std::string_view label) override;
  void destroy(std::string_view label) override;
  void minimize(std::string_view label) override;
  void maximize(std::string_view label) override;
  void unmaximize(std::string_view label) override;
  bool is_maximized(std::string_view label) override;
  void focus(std::string_view label) override;
  bool start_move(std::string_view label) override;
  void emit_to(std::string_view label, std::string_view event, std::string_view payload_json) override;
  void show_save_dialog(std::string_view label, const SaveDialogRequest& request, SaveDialogDone done) override;
  std::string engine_version() override;

  // What only the application handle asks of a window.
  void show(std::string_view label);
  void hide(std::string_view label);
  void set_title(std::string_view label, const std::string& title);
  void set_decorated(std::string_view label, bool on);

 private:
  GtkShell& shell_;
};

}  // namespace vorpin::shell
