// Automation for tests: with VORPIN_AUTOMATION=1 the web context accepts
// WebKit's WebDriver, whose session drives the application's own views.
#include "shell/internal.h"

namespace vorpin::shell {

namespace {

// The driver asks for a view to drive: the main window's.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<GtkShell*>(data)->automation_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Vorpin");
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void enable_automation(WebKitWebContext* web, GtkShell& shell) {
  webkit_web_context_set_automation_allowed(web, TRUE);
  g_signal_connect(web, "automation-started", G_CALLBACK(on_automation_started), &shell);
}

}  // namespace vorpin::shell
