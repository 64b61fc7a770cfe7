// The window operations of the modules and the application handle on GTK
// windows, and the mouse press in a page that a window move starts from.
#include "shell/gtk_window_host.h"

#include "shell/internal.h"

namespace vorpin::shell {

bool GtkWindowHost::has_window(std::string_view label) { return shell_.find(label) != nullptr; }

std::vector<std::string> GtkWindowHost::window_labels() {
  std::vector<std::string> labels;
  for (const auto& [label, window] : shell_.windows_) labels.push_back(label);
  return labels;
}

// Close and destroy run from the loop once the reply has left: the
// window's view may still be delivering the call that asked for them.
// (Any thread may ask: the loop takes the work.)
void GtkWindowHost::request_close(std::string_view label) {
  shell_.defer([&shell = shell_, target = std::string(label)] {
    if (ShellWindow* later = shell.find(target)) shell.on_window_delete(*later);
  });
}

void GtkWindowHost::destroy(std::string_view label) {
  shell_.defer([&shell = shell_, target = std::string(label)] {
    if (ShellWindow* later = shell.find(target)) gtk_widget_destroy(GTK_WIDGET(later->window));
  });
}

void GtkWindowHost::minimize(std::string_view label) {
  if (ShellWindow* w = shell_.find(label)) gtk_window_iconify(w->window);
}

void GtkWindowHost::maximize(std::string_view label) {
  if (ShellWindow* w = shell_.find(label)) gtk_window_maximize(w->window);
}

void GtkWindowHost::unmaximize(std::string_view label) {
  if (ShellWindow* w = shell_.find(label)) gtk_window_unmaximize(w->window);
}

bool GtkWindowHost::is_maximized(std::string_view label) {
  ShellWindow* w = shell_.find(label);
  return w != nullptr && gtk_window_is_maximized(w->window);
}

void GtkWindowHost::focus(std::string_view label) {
  if (ShellWindow* w = shell_.find(label)) gtk_window_present(w->window);
}

bool GtkWindowHost::start_move(std::string_view label) {
  ShellWindow* w = shell_.find(label);
  if (w == nullptr || !w->press.held) return false;
  gtk_window_begin_move_drag(w->window, static_cast<gint>(w->press.button), w->press.x_root, w->press.y_root,
                             w->press.time);
  w->press.held = false;  // the window manager (or GTK) owns the button now
  return true;
}

void GtkWindowHost::emit_to(std::string_view label, std::string_view event, std::string_view payload_json) {
  if (ShellWindow* w = shell_.find(label)) shell_.emit_to(*w, event, payload_json);
}

void GtkWindowHost::show_save_dialog(std::string_view label, const SaveDialogRequest& request, SaveDialogDone done) {
  ShellWindow* w = shell_.find(label);
  run_save_dialog(w != nullptr ? w->window : nullptr, request, std::move(done));
}

std::string GtkWindowHost::engine_version() {
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

void GtkWindowHost::show(std::string_view label) {
  ShellWindow* w = shell_.find(label);
  if (w == nullptr) return;
  trace("show", w->label);
  // A window shown early (a second launch) shows its page, not nothing.
  shell_.load_held_pages();
  shell_.move_view_into_window(*w);
  gtk_widget_show(GTK_WIDGET(w->window));
}

void GtkWindowHost::hide(std::string_view label) {
  ShellWindow* w = shell_.find(label);
  if (w == nullptr) return;
  trace("hide", w->label);
  gtk_widget_hide(GTK_WIDGET(w->window));
}

void GtkWindowHost::set_title(std::string_view label, const std::string& title) {
  if (ShellWindow* w = shell_.find(label)) gtk_window_set_title(w->window, title.c_str());
}

void GtkWindowHost::set_decorated(std::string_view label, bool on) {
  if (ShellWindow* w = shell_.find(label)) gtk_window_set_decorated(w->window, on ? TRUE : FALSE);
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
