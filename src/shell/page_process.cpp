// A window's web process that ends takes the window's page with it, and the
// view would stay blank. The shell loads the page again, marked with the
// query the page reads to say that it stopped; the page then opens the
// stored label it had open, as it was last saved.
#include <chrono>
#include <cstdio>
#include <string>

#include "shell/internal.h"

namespace vorpin::shell {

namespace {

// The query of the page loaded in place of one whose process ended.
constexpr std::string_view kStoppedQuery = "?page-stopped";

// A page that stops again this soon after it was loaded again is left as it
// is, rather than loaded over and over.
constexpr auto kReloadQuiet = std::chrono::seconds(10);

void on_page_process_ended(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  const char* uri = webkit_web_view_get_uri(view);
  const std::string page = uri != nullptr ? uri : "";
  std::fprintf(stderr, "vorpin: the web process of %s ended (%s)\n", page.empty() ? "a page" : page.c_str(),
               reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
               : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "over its memory limit"
                                                                    : "terminated");
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_page_reset(*w);
  // The shell ends a process itself only when it lets the view go.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !is_app_uri(page)) return;
  const auto now = std::chrono::steady_clock::now();
  if (w->page_reloaded_at && now - *w->page_reloaded_at < kReloadQuiet) {
    std::fprintf(stderr, "vorpin: the page stopped again right after it was loaded again; it is not loaded once more\n");
    return;
  }
  w->page_reloaded_at = now;
  const std::string again = page.substr(0, page.find_first_of("?#")) + std::string(kStoppedQuery);
  webkit_web_view_load_uri(view, again.c_str());
}

}  // namespace

void watch_page_process(ShellWindow& window) {
  g_signal_connect(window.view, "web-process-terminated", G_CALLBACK(on_page_process_ended), &window);
}

}  // namespace vorpin::shell
