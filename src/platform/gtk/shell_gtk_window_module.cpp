// The window module: what a page may do with a window (its own by default,
// another by its label): close (a request its page may hold), destroy,
// minimise, maximise and restore, ask whether it is maximised, give it the
// focus, and move it with the mouse button held in the page.
#include "commands/json_args.h"
#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

bool GtkShell::window_module(ShellWindow& caller, std::string_view command, CommandCall& call) {
  const std::string name(command);
  auto label = lookup_arg(call.body, name, "label", true);
  if (!label) return refuse(call, arg_error(name, "label", label.error()));
  ShellWindow* w = &caller;
  if (label.value() != nullptr) {
    auto text = read_string(*label.value());
    if (!text) return refuse(call, arg_error(name, "label", text.error()));
    w = find(text.value());
    if (w == nullptr) return refuse(call, "window not found: " + text.value());
  }
  GtkWindow* window = w->window;

  // Close and destroy run from the loop once the reply has left: the
  // window's view is still delivering this very call.
  if (command == "close") {
    answer(call, "null");
    defer([this, target = w->label] {
      if (ShellWindow* later = find(target)) on_window_delete(*later);
    });
    return true;
  }
  if (command == "destroy") {
    answer(call, "null");
    defer([this, target = w->label] {
      if (ShellWindow* later = find(target)) gtk_widget_destroy(GTK_WIDGET(later->window));
    });
    return true;
  }
  if (command == "minimize") {
    gtk_window_iconify(window);
    return answer(call, "null");
  }
  if (command == "maximize") {
    gtk_window_maximize(window);
    return answer(call, "null");
  }
  if (command == "unmaximize") {
    gtk_window_unmaximize(window);
    return answer(call, "null");
  }
  if (command == "toggle_maximize" || command == "internal_toggle_maximize") {
    if (gtk_window_is_maximized(window)) {
      gtk_window_unmaximize(window);
    } else {
      gtk_window_maximize(window);
    }
    return answer(call, "null");
  }
  if (command == "is_maximized") return answer(call, gtk_window_is_maximized(window) ? "true" : "false");
  if (command == "set_focus") {
    gtk_window_present(window);
    return answer(call, "null");
  }
  if (command == "start_dragging") {
    // The move starts from the press that is still held in the page (the
    // page asks from its mousedown handler); without one there is nothing
    // to move with.
    if (!w->press.held) return refuse(call, "start_dragging needs a mouse button held down in the window");
    gtk_window_begin_move_drag(window, static_cast<gint>(w->press.button), w->press.x_root, w->press.y_root,
                               w->press.time);
    w->press.held = false;  // the window manager (or GTK) owns the button now
    return answer(call, "null");
  }
  return false;
}

void GtkShell::on_button(ShellWindow& window, const GdkEventButton& event) {
  if (event.type == GDK_BUTTON_PRESS) {
    window.press.held = true;
    window.press.button = event.button;
    window.press.x_root = static_cast<int>(event.x_root);
    window.press.y_root = static_cast<int>(event.y_root);
    window.press.time = event.time;
  } else if (event.type == GDK_BUTTON_RELEASE && event.button == window.press.button) {
    window.press.held = false;
  }
}

}  // namespace vorpin::shell
