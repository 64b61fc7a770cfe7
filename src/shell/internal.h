// The shell's own parts, shared by its source files: the window registry,
// the bridge and the application handle the command bodies reach.
// Every GTK and WebKit call happens on the main thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "commands/app_handle.h"
#include "config/assets.h"
#include "commands/command_env.h"
#include "config/config.h"
#include "commands/json_args.h"
#include "platform/gio/gobject_ref.h"
#include "shell/gtk_shell.h"
#include "shell/gtk_window_host.h"
#include "shell/single_instance.h"
#include "base/runtime.h"
#include "shell_modules/shell_modules.h"

namespace vorpin::shell {

// The script world of the bridge: page scripts cannot run in it, so only the
// bridge's own script, injected into frames of the application's origin,
// reaches the message handler.
inline constexpr const char* kBridgeWorld = "vorpin-bridge";
inline constexpr const char* kBridgeHandler = "vorpin";

// The event the shell sends to a window's page when the window's size changed.
inline constexpr const char* kResizedEvent = "vorpin://resize";

class GtkShell;

// One configured window with its web view.
struct ShellWindow {
  GtkShell* shell = nullptr;
  std::string label;
  GtkWindow* window = nullptr;  // destroyed through gtk_widget_destroy
  WebKitWebView* view = nullptr;
  // Until a hidden window is first shown its view waits in this window
  // beyond the screen's edge, where WebKit lays out and paints the page.
  GtkWidget* stage = nullptr;
  int width = 0, height = 0;  // last size told to the page
  // The mouse button held in the page, which a window move starts from.
  struct Press {
    bool held = false;
    guint button = 0;
    int x_root = 0, y_root = 0;
    guint32 time = 0;
  } press;
  // When the page was last loaded again after its web process ended.
  std::optional<std::chrono::steady_clock::time_point> page_reloaded_at;
};

// The text of an error reply, which the dispatcher writes as a JSON string.
std::string error_text(const std::string& reply_json);

// Whether `uri` is a page of the application's own origin.
bool is_app_uri(std::string_view uri);

// The URL a window's configured `url` loads.
std::string app_url(std::string_view configured);

// Writes a start-up timing line when tracing is on.
void trace(std::string_view event, std::string_view detail = {});

class GtkShell final : public AppHandle {
 public:
  GtkShell(const AppContext& context, ShellBuilder& builder, Runtime& runtime, PlatformServices& platform);
  ~GtkShell() override;
  GtkShell(const GtkShell&) = delete;
  GtkShell& operator=(const GtkShell&) = delete;

  // Creates the web context and every window whose `create` is set.
  Status create_windows();
  // Runs the event loop until the application exits; returns the exit code.
  int run_loop();
  // Destroys the remaining windows and the web context.
  void tear_down();

  CommandEnv& env() { return env_; }

  // Watches the single-instance socket for later launches.
  void watch_launches(SingleInstance& instance);
  // Takes every waiting launch connection (main thread).
  void accept_launches();

  // AppHandle.
  bool has_window(std::string_view label) override;
  Status show_window(std::string_view label) override;
  Status hide_window(std::string_view label) override;
  Status focus_window(std::string_view label) override;
  Status request_close_window(std::string_view label) override;
  Status destroy_window(std::string_view label) override;
  Status set_window_title(std::string_view label, std::string_view title) override;
  Status set_window_decorations(std::string_view label, bool on) override;
  Status minimize_window(std::string_view label) override;
  Status toggle_maximize_window(std::string_view label) override;
  Status emit_event(std::string_view event, std::string_view payload_json) override;
  void exit(int code) override;
  std::string resource_dir() override;
  void post_to_main(std::function<void()> fn) override;

  // Runs the function from the event loop, after the current event.
  void defer(std::function<void()> fn);

  // Sends an event to one window's page (main thread).
  void emit_to(ShellWindow& window, std::string_view event, std::string_view payload_json);

  // Window signal handlers (main thread).
  void on_window_delete(ShellWindow& window);
  void on_window_destroyed(ShellWindow& window);
  void on_window_resized(ShellWindow& window, int width, int height);
  // A page's call through the bridge (main thread).
  void on_bridge_message(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply);
  // A call posted with its bytes to the application's origin (main thread).
  void on_byte_call(WebKitURISchemeRequest* request);
  // Runs a page's call of the window: a shell module's (which checks the
  // grants first), else the application's command (main thread).
  void dispatch_call(ShellWindow& window, std::string cmd, CallBody body, ReplyFn reply_fn);
  const AppContext& app_context() const { return context_; }
  // The page of a window went away or was replaced: its listeners go too.
  void on_page_reset(ShellWindow& window);
  // A mouse button went down or up in the window's page.
  void on_button(ShellWindow& window, const GdkEventButton& event);
  // A window's page has handed its first frames to the screen.
  void on_page_drawn(ShellWindow& window);
  // Starts loading the pages of the hidden windows (once).
  void load_held_pages();
  // Moves a window's view from the off-screen window it waited in into the
  // window itself (once, before the window is first shown).
  void move_view_into_window(ShellWindow& window);
  // The web view automation asks for.
  WebKitWebView* automation_view();

 private:
  // The window host's operations reach the windows themselves.
  friend class GtkWindowHost;

  // Creates one window from its settings.
  void create_window(const WindowSettings& settings);
  // Runs `op` with the window's label on the main thread; an error when the
  // window is missing.
  Status with_window(std::string_view label, std::function<void(std::string_view)> op);
  ShellWindow* find(std::string_view label);
  // Reads the launch request of an accepted connection off the main thread.
  void receive_launch(UniqueFd connection);

  const AppContext& context_;
  ShellBuilder& builder_;
  Runtime& runtime_;
  CommandEnv env_;
  // The shell's own modules, which act on the windows through the host;
  // their file commands run on the blocking pool.
  GtkWindowHost host_{*this};
  ShellModules modules_{context_, host_, runtime_.blocking()};

  GRef<WebKitWebContext> web_context_;
  GMainLoop* loop_ = nullptr;
  int exit_code_ = 0;
  bool automation_ = false;
  std::thread::id main_thread_ = std::this_thread::get_id();
  std::atomic<uint64_t> next_event_id_{1};

  // Main thread only.
  std::map<std::string, std::unique_ptr<ShellWindow>, std::less<>> windows_;
  // The labels of the live windows, for questions from any thread.
  std::mutex labels_mutex_;
  std::set<std::string, std::less<>> labels_;

  SingleInstance* instance_ = nullptr;
  guint launch_watch_ = 0;

  // The pages of hidden windows (label, URL) wait until a shown window's
  // page has drawn, so that the first thing on screen has the machine to
  // itself; a timer bounds the wait.
  std::vector<std::pair<std::string, std::string>> held_pages_;
  guint held_pages_timer_ = 0;
};

// Builds the web context: the vorpin:// scheme served from the asset table,
// the persistent website data under the user's data folder, and automation
// when it was asked for.
GRef<WebKitWebContext> create_web_context(GtkShell& shell, bool automation);

// The folder of the page process's module (platform/webkit): beside the
// program in its build folder, else where the installation put it; empty
// when neither holds it.
std::string page_extensions_folder(const std::string& program_folder);

// Lets WebKit's WebDriver drive the application's views.
void enable_automation(WebKitWebContext* web, GtkShell& shell);

// The per-window content manager with the bridge script and its handler.
GRef<WebKitUserContentManager> create_bridge(GtkShell& shell, ShellWindow& window);

// Loads the window's page again, marked as stopped, when its web process ends.
void watch_page_process(ShellWindow& window);

// Connects the view's navigation and new-window guards.
void guard_navigation(WebKitWebView* view);

// Lets the window's page report its first frames and its background colour,
// which the window and its view then carry.
void watch_page_paint(ShellWindow& window, WebKitUserContentManager* content);

// Shows the save dialog over the window (none: over no window); `done`
// runs once, from the event loop, when the user picked or cancelled.
void run_save_dialog(GtkWindow* parent, const SaveDialogRequest& request, SaveDialogDone done);

// Picks WebKit's renderer for this machine, and whether GTK itself loads
// OpenGL; called before GTK starts.
void choose_page_renderer();
// Takes back from the environment what only GTK's start needed.
void clear_gtk_gl_choice();

}  // namespace vorpin::shell
