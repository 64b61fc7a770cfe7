// What the shell learns of a page's drawing: that its first frames are on
// the way to the screen, and the colour its document is painted on, which
// the window and its view then carry wherever the page has not drawn yet
// (a window shown before its page's first frame shows that colour, not
// GTK's light grey).
#include <string_view>

#include "shell/internal.h"

namespace vorpin::shell {

namespace {

constexpr const char* kPaintHandler = "vorpinPaint";
constexpr std::string_view kDrawnMessage = "drawn";
constexpr std::string_view kBackgroundPrefix = "background ";
constexpr const char* kBackgroundKey = "vorpin-background";

// Runs in the bridge's world, so no page script can forge its reports.
// The document's colour is the root element's background, else the body's
// (as CSS paints the canvas); it is reported once the style sheets apply
// and again whenever the root element's attributes change (the theme).
// Two animation frames after the load, the page's first frames have been
// handed to the screen.
constexpr const char* kPaintScript = R"JS((() => {
  "use strict";
  const post = (message) => window.webkit.messageHandlers.vorpinPaint.postMessage(message);
  const clear = (colour) => colour === "" || colour === "transparent" || /^rgba\(.*,\s*0\)$/.test(colour);
  let reported = "";
  const reportBackground = () => {
    let colour = getComputedStyle(document.documentElement).backgroundColor;
    if (clear(colour) && document.body) colour = getComputedStyle(document.body).backgroundColor;
    if (clear(colour) || colour === reported) return;
    reported = colour;
    post("background " + colour);
  };
  document.addEventListener("DOMContentLoaded", () => {
    reportBackground();
    new MutationObserver(reportBackground).observe(document.documentElement, { attributes: true });
  });
  window.addEventListener("load", () => {
    reportBackground();
    requestAnimationFrame(() => requestAnimationFrame(() => post("drawn")));
  });
})();
)JS";

// The window, its X window (shown before GTK first draws) and the view
// carry the colour.
void carry_background(ShellWindow& w, const GdkRGBA& colour) {
  webkit_web_view_set_background_color(w.view, &colour);
  auto* css = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(w.window), kBackgroundKey));
  if (css == nullptr) {
    css = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(w.window)), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(w.window), kBackgroundKey, css, g_object_unref);
  }
  g_autofree gchar* colour_text = gdk_rgba_to_string(&colour);
  const std::string rule = std::string("window { background-color: ") + colour_text + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  // The X server fills a newly shown window with this colour at once, before
  // GTK draws anything (without one it shows whatever lay beneath). GTK 3
  // offers no other way to set it.
  if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(w.window))) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(native, &colour);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
}

void on_paint_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  JSCValue* message = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(message)) return;
  g_autofree gchar* raw = jsc_value_to_string(message);
  const std::string text = raw != nullptr ? raw : "";
  if (text == kDrawnMessage) {
    w->shell->on_page_drawn(*w);
    return;
  }
  if (!text.starts_with(kBackgroundPrefix)) return;
  GdkRGBA colour;
  if (!gdk_rgba_parse(&colour, text.c_str() + kBackgroundPrefix.size())) return;
  carry_background(*w, colour);
}

}  // namespace

void watch_page_paint(ShellWindow& window, WebKitUserContentManager* content) {
  const std::string signal = std::string("script-message-received::") + kPaintHandler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_paint_message), &window);
  webkit_user_content_manager_register_script_message_handler_in_world(content, kPaintHandler, kBridgeWorld);
  const char* allow[] = {"vorpin://localhost/*", nullptr};
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(kPaintScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
}

}  // namespace vorpin::shell
