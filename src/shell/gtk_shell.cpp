// The desktop shell: start-up, the event loop, the exit, and the
// application handle, whose window operations the window host carries out.
#include "shell/gtk_shell.h"

#include <glib-unix.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "shell/internal.h"
#include "platform/user_dirs.h"

namespace vorpin {

namespace shell {

namespace {

// How long a later launch keeps trying to reach the running instance.
constexpr std::chrono::milliseconds kHandOverTimeout{1500};
// How long the hidden windows' pages wait at most for a shown page to draw.
constexpr guint kHeldPagesLimitMs = 3000;

// Whether an environment variable is set to "1".
bool env_flag(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && std::string_view(v) == "1";
}

// Seconds on the monotonic clock, as other processes read it too.
double monotonic_seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The command line of this process, read back from the kernel.
std::vector<std::string> process_args() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (size_t start = 0; start < raw.size();) {
    const size_t end = raw.find('\0', start);
    args.push_back(raw.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

// Runs a posted function once on the main loop.
gboolean run_posted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

gboolean on_held_pages_timeout(gpointer data) {
  static_cast<GtkShell*>(data)->load_held_pages();
  return G_SOURCE_REMOVE;
}

// SIGTERM and SIGINT end the application the normal way.
gboolean on_terminate_signal(gpointer data) {
  static_cast<GtkShell*>(data)->exit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool is_app_uri(std::string_view uri) {
  return uri.starts_with(kAppOrigin) && (uri.size() == kAppOrigin.size() || uri[kAppOrigin.size()] == '/');
}

std::string app_url(std::string_view configured) {
  while (configured.starts_with('/')) configured.remove_prefix(1);
  return std::string(kAppOrigin) + "/" + std::string(configured);
}

void trace(std::string_view event, std::string_view detail) {
  static const bool on = env_flag(kStartupTraceVariable);
  if (!on) return;
  std::fprintf(stderr, "vorpin-trace %.6f %.*s%s%.*s\n", monotonic_seconds(std::chrono::steady_clock::now()),
               static_cast<int>(event.size()), event.data(), detail.empty() ? "" : " ",
               static_cast<int>(detail.size()), detail.data());
}

GtkShell::GtkShell(const AppContext& context, ShellBuilder& builder, Runtime& runtime, PlatformServices& platform)
    : context_(context),
      builder_(builder),
      runtime_(runtime),
      env_{*this, *builder.setup_state, runtime, platform},
      automation_(env_flag(kAutomationVariable)) {}

GtkShell::~GtkShell() {
  if (launch_watch_ != 0) g_source_remove(launch_watch_);
  if (held_pages_timer_ != 0) g_source_remove(held_pages_timer_);
  if (loop_ != nullptr) g_main_loop_unref(loop_);
}

Status GtkShell::create_windows() {
  // Windows without an icon of their own show the default one.
  const WindowIcon& icon = context_.default_window_icon;
  if (icon.rgba.size() == static_cast<size_t>(WindowIcon::kSize * WindowIcon::kSize * 4)) {
    GRef<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, WindowIcon::kSize,
                                                    WindowIcon::kSize, WindowIcon::kSize * 4, nullptr, nullptr));
    gtk_window_set_default_icon(pixbuf.get());
  }
  web_context_ = create_web_context(*this, automation_);
  // The shown windows come first: their pages start loading (and the page
  // process starting) while the hidden windows are made.
  bool shown = false;
  for (const bool visible : {true, false}) {
    for (const WindowSettings& settings : context_.config.windows) {
      if (!settings.create || settings.visible != visible) continue;
      create_window(settings);
      shown = shown || visible;
    }
  }
  if (!shown) {
    load_held_pages();
  } else if (!held_pages_.empty()) {
    held_pages_timer_ = g_timeout_add(kHeldPagesLimitMs, on_held_pages_timeout, this);
  }
  return ok_status();
}

int GtkShell::run_loop() {
  loop_ = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGTERM, on_terminate_signal, this);
  g_unix_signal_add(SIGINT, on_terminate_signal, this);
  g_main_loop_run(loop_);
  return exit_code_;
}

void GtkShell::tear_down() {
  // Destroying the views lets WebKit end its processes and write out the
  // pages' storage before the process ends.
  while (!windows_.empty()) gtk_widget_destroy(GTK_WIDGET(windows_.begin()->second->window));
  web_context_.reset();
  // Files the pages opened and never closed stay as they were.
  modules_.discard_open_files();
  for (int i = 0; i < 50 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

ShellWindow* GtkShell::find(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool GtkShell::has_window(std::string_view label) {
  std::lock_guard lock(labels_mutex_);
  return labels_.find(label) != labels_.end();
}

Status GtkShell::with_window(std::string_view label, std::function<void(std::string_view)> op) {
  if (!has_window(label)) return Error{"window not found: " + std::string(label)};
  // The host's calls pass over a window that went between the request and now.
  post_to_main([name = std::string(label), op = std::move(op)] { op(name); });
  return ok_status();
}

Status GtkShell::show_window(std::string_view label) {
  return with_window(label, [this](std::string_view name) { host_.show(name); });
}

Status GtkShell::hide_window(std::string_view label) {
  return with_window(label, [this](std::string_view name) { host_.hide(name); });
}

Status GtkShell::focus_window(std::string_view label) {
  return with_window(label, [this](std::string_view name) { host_.focus(name); });
}

// Closing and destroying always wait for the loop (the host defers them):
// the request may come from a call that the window's own view is still
// delivering.
Status GtkShell::request_close_window(std::string_view label) {
  if (!has_window(label)) return Error{"window not found: " + std::string(label)};
  host_.request_close(label);
  return ok_status();
}

Status GtkShell::destroy_window(std::string_view label) {
  if (!has_window(label)) return Error{"window not found: " + std::string(label)};
  host_.destroy(label);
  return ok_status();
}

Status GtkShell::set_window_title(std::string_view label, std::string_view title) {
  return with_window(label, [this, t = std::string(title)](std::string_view name) { host_.set_title(name, t); });
}

Status GtkShell::set_window_decorations(std::string_view label, bool on) {
  return with_window(label, [this, on](std::string_view name) { host_.set_decorated(name, on); });
}

Status GtkShell::minimize_window(std::string_view label) {
  return with_window(label, [this](std::string_view name) { host_.minimize(name); });
}

Status GtkShell::toggle_maximize_window(std::string_view label) {
  return with_window(label, [this](std::string_view name) { toggle_maximize(host_, name); });
}

Status GtkShell::emit_event(std::string_view event, std::string_view payload_json) {
  post_to_main([this, e = std::string(event), p = std::string(payload_json)] {
    for (auto& [label, window] : windows_) emit_to(*window, e, p);
  });
  return ok_status();
}

void GtkShell::exit(int code) {
  post_to_main([this, code] {
    exit_code_ = code;
    if (loop_ != nullptr) g_main_loop_quit(loop_);
  });
}

std::string GtkShell::resource_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

void GtkShell::post_to_main(std::function<void()> fn) {
  if (std::this_thread::get_id() == main_thread_) {
    fn();
    return;
  }
  // Queued on the main loop, even while the loop is not yet running: GTK
  // must never be called from another thread.
  defer(std::move(fn));
}

void GtkShell::defer(std::function<void()> fn) {
  g_autoptr(GSource) source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_posted, new std::function<void()>(std::move(fn)), free_posted);
  g_source_attach(source, nullptr);
}

WebKitWebView* GtkShell::automation_view() {
  ShellWindow* w = find("main");
  if (w == nullptr && !windows_.empty()) w = windows_.begin()->second.get();
  return w != nullptr ? w->view : nullptr;
}

}  // namespace shell

Error run_shell(ShellBuilder builder, AppContext context) {
  if (builder.setup_state == nullptr) return Error{"the start-up state was not registered"};
  shell::trace("start", std::to_string(shell::monotonic_seconds(builder.setup_state->started_at)));

  // One instance: a later launch hands its arguments over and ends here.
  auto instance = SingleInstance::claim(runtime_root(), context.config.identifier);
  if (!instance) return Error{"single instance: " + instance.error()};
  if (!instance.value().primary()) {
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    auto sent = instance.value().hand_over({shell::process_args(), ec ? std::string() : cwd.string()},
                                           shell::kHandOverTimeout);
    if (!sent) return Error{"the running instance could not be reached: " + sent.error()};
    std::exit(0);
  }

  shell::choose_page_renderer();
  if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display"};
  shell::clear_gtk_gl_choice();

  if (builder.platform == nullptr) return Error{"the application has no platform services"};
  Runtime runtime;
  shell::GtkShell app(context, builder, runtime, *builder.platform);
  auto created = app.create_windows();
  if (!created) return Error{created.error()};
  app.watch_launches(instance.value());
  if (builder.setup) {
    auto set_up = builder.setup(app.env());
    if (!set_up) return Error{set_up.error()};
  }
  const int code = app.run_loop();
  app.tear_down();
  std::fflush(stdout);
  std::fflush(stderr);
  // The run time's threads may still wait on timers; nothing of theirs must
  // run while static objects are destroyed.
  std::_Exit(code);
}

}  // namespace vorpin
