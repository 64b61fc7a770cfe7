// The configured windows: each a GTK window with one web view, made from
// its WindowSettings, and what happens when it is closed or resized.
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "config/window_fit.h"
#include "shell/internal.h"

namespace vorpin::shell {

namespace {

// How far beyond the screen's top left corner a hidden window's page waits.
constexpr int kStageMargin = 100;

// Whether a window can be placed beyond the screen's edge: an X server's
// screen ends at its top left corner; a Wayland compositor places windows
// itself.
// (GDK's X11 header is not included: its macros clash with our names.)
bool can_stage_offscreen() {
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && std::string_view(G_OBJECT_TYPE_NAME(display)) == "GdkX11Display";
}

// A size in device-independent pixels as GTK takes it.
int pixels(double value) { return static_cast<int>(std::lround(value)); }

// The work area of the monitor a window opens on (a centred window: the
// primary one, else the first); unknown (0 x 0) without a display.
WorkArea primary_work_area() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return {};
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return {area.width, area.height};
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_window_delete(*w);
  return TRUE;  // the shell destroys the window itself when the close goes ahead
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_window_destroyed(*w);
}

gboolean on_configure_event(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_window_resized(*w, event->width, event->height);
  return FALSE;
}

// Presses and releases in the page, seen before the view handles them.
gboolean on_button_event(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_button(*w, *event);
  return FALSE;
}

// A new page starts (a load or a reload): the old page's listeners are gone.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_STARTED) return;
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_page_reset(*w);
}

gboolean on_map_event(GtkWidget*, GdkEvent*, gpointer data) {
  trace("mapped", static_cast<ShellWindow*>(data)->label);
  return FALSE;
}

// The settings that only GTK's window needs.
void apply_settings(GtkWindow* window, const WindowSettings& s) {
  gtk_window_set_title(window, s.title.c_str());
  gtk_window_set_role(window, s.label.c_str());
  gtk_window_set_default_size(window, pixels(s.width), pixels(s.height));
  GdkGeometry geometry{};
  int hints = 0;
  if (s.min_width || s.min_height) {
    geometry.min_width = pixels(s.min_width.value_or(0));
    geometry.min_height = pixels(s.min_height.value_or(0));
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (s.max_width || s.max_height) {
    geometry.max_width = s.max_width ? pixels(*s.max_width) : G_MAXINT;
    geometry.max_height = s.max_height ? pixels(*s.max_height) : G_MAXINT;
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints != 0) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
  if (s.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (s.x && s.y) gtk_window_move(window, pixels(*s.x), pixels(*s.y));
  gtk_window_set_resizable(window, s.resizable ? TRUE : FALSE);
  gtk_window_set_decorated(window, s.decorations ? TRUE : FALSE);
  gtk_window_set_keep_above(window, s.always_on_top ? TRUE : FALSE);
  gtk_window_set_keep_below(window, s.always_on_bottom ? TRUE : FALSE);
  gtk_window_set_skip_taskbar_hint(window, s.skip_taskbar ? TRUE : FALSE);
  gtk_window_set_accept_focus(window, s.focusable ? TRUE : FALSE);
  gtk_window_set_focus_on_map(window, s.focus ? TRUE : FALSE);
  gtk_window_set_deletable(window, s.closable ? TRUE : FALSE);
  if (s.maximized) gtk_window_maximize(window);
  if (s.fullscreen) gtk_window_fullscreen(window);
}

// The web view's settings: scripts as configured, no zoom keys, no
// developer tools unless automation needs the inspector.
GRef<WebKitSettings> view_settings(const WindowSettings& s) {
  GRef<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), s.javascript_disabled ? FALSE : TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  return settings;
}

}  // namespace

void GtkShell::create_window(const WindowSettings& configured) {
  // A screen smaller than the configured size gets a window that fits it.
  const WindowSettings settings = fit_to_work_area(configured, primary_work_area());
  auto owned = std::make_unique<ShellWindow>();
  ShellWindow* w = owned.get();
  w->shell = this;
  w->label = settings.label;
  w->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  apply_settings(w->window, settings);

  GRef<WebKitUserContentManager> content = create_bridge(*this, *w);
  watch_page_paint(*w, content.get());
  GRef<WebKitSettings> view_prefs = view_settings(settings);
  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(), "user-content-manager",
                                         content.get(), "settings", view_prefs.get(), "is-controlled-by-automation",
                                         automation_ ? TRUE : FALSE, nullptr));
  guard_navigation(w->view);
  g_signal_connect(w->view, "button-press-event", G_CALLBACK(on_button_event), w);
  g_signal_connect(w->view, "button-release-event", G_CALLBACK(on_button_event), w);
  g_signal_connect(w->view, "load-changed", G_CALLBACK(on_load_changed), w);
  watch_page_process(*w);
  if (settings.visible || !can_stage_offscreen()) {
    gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
  } else {
    // WebKit neither lays out nor paints a page whose window is not shown,
    // so a hidden window's page waits in a window of its own size that no
    // window manager handles, placed beyond every screen's edge.
    w->stage = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(w->stage), pixels(settings.width), pixels(settings.height));
    gtk_window_move(GTK_WINDOW(w->stage), -pixels(settings.width) - kStageMargin, -pixels(settings.height) - kStageMargin);
    gtk_container_add(GTK_CONTAINER(w->stage), GTK_WIDGET(w->view));
  }
  gtk_widget_show(GTK_WIDGET(w->view));

  g_signal_connect(w->window, "delete-event", G_CALLBACK(on_delete_event), w);
  g_signal_connect(w->window, "destroy", G_CALLBACK(on_destroy), w);
  g_signal_connect(w->window, "configure-event", G_CALLBACK(on_configure_event), w);
  g_signal_connect(w->window, "map-event", G_CALLBACK(on_map_event), w);

  {
    std::lock_guard lock(labels_mutex_);
    labels_.insert(w->label);
  }
  windows_.emplace(w->label, std::move(owned));
  if (settings.visible) {
    trace("load", w->label);
    webkit_web_view_load_uri(w->view, app_url(settings.url).c_str());
    gtk_widget_show(GTK_WIDGET(w->window));
  } else {
    held_pages_.emplace_back(w->label, app_url(settings.url));
    // Realized, the window can take on the page's background colour.
    gtk_widget_realize(GTK_WIDGET(w->window));
    if (w->stage != nullptr) gtk_widget_show(w->stage);
  }
}

void GtkShell::move_view_into_window(ShellWindow& w) {
  if (w.stage == nullptr) return;
  // The page keeps what it has laid out and painted: shown, the window's
  // first frame is the page's.
  const GRef<GtkWidget> view = GRef<GtkWidget>::share(GTK_WIDGET(w.view));
  gtk_container_remove(GTK_CONTAINER(w.stage), view.get());
  gtk_container_add(GTK_CONTAINER(w.window), view.get());
  gtk_widget_destroy(std::exchange(w.stage, nullptr));
}

void GtkShell::load_held_pages() {
  if (held_pages_timer_ != 0) {
    g_source_remove(held_pages_timer_);
    held_pages_timer_ = 0;
  }
  for (const auto& [label, url] : std::exchange(held_pages_, {})) {
    if (ShellWindow* w = find(label)) {
      trace("load", label);
      webkit_web_view_load_uri(w->view, url.c_str());
    }
  }
}

void GtkShell::on_page_drawn(ShellWindow& window) {
  trace("drawn", window.label);
  if (gtk_widget_get_visible(GTK_WIDGET(window.window))) load_held_pages();
}

void GtkShell::on_window_delete(ShellWindow& window) {
  // A page that holds its close requests is told and decides; it destroys
  // the window itself when the close goes ahead.
  if (modules_.holds_close_requests(window.label)) {
    emit_to(window, kCloseRequestedEvent, "null");
    return;
  }
  gtk_widget_destroy(GTK_WIDGET(window.window));
}

void GtkShell::on_window_destroyed(ShellWindow& window) {
  trace("destroyed", window.label);
  // The view and its bridge outlive this handler (GTK destroys the window's
  // children after it): nothing of theirs may reach the record any more.
  g_signal_handlers_disconnect_by_data(window.window, &window);
  g_signal_handlers_disconnect_by_data(window.view, &window);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(window.view), &window);
  if (window.stage != nullptr) gtk_widget_destroy(std::exchange(window.stage, nullptr));
  const std::string label = window.label;  // `window` goes with the entry
  modules_.forget_page(label);
  {
    std::lock_guard lock(labels_mutex_);
    labels_.erase(label);
  }
  windows_.erase(label);
  // A shown window that went before its page drew holds no page back.
  load_held_pages();
  // The application ends with its last window.
  if (windows_.empty()) exit(0);
}

void GtkShell::on_page_reset(ShellWindow& window) {
  modules_.forget_page(window.label);
  window.press = {};
}

void GtkShell::on_window_resized(ShellWindow& window, int width, int height) {
  if (width == window.width && height == window.height) return;
  window.width = width;
  window.height = height;
  // The page is told the size in physical pixels.
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window.window));
  emit_to(window, kResizedEvent,
          "{\"width\":" + std::to_string(width * scale) + ",\"height\":" + std::to_string(height * scale) + "}");
}

}  // namespace vorpin::shell
