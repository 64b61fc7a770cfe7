// Start-up: assembles the application on the desktop shell and runs it.
#include "app/startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "app/linux_platform.h"
#include "config/config.h"
#include "dispatch/dispatch.h"
#include "fonts/fonts.h"
#include "dispatch/handover.h"
#include "platform/font_catalog.h"
#include "shell/gtk_shell.h"
#include "commands/setup_state.h"

namespace vorpin {

namespace {

constexpr size_t kContextStackBytes = 8 * 1024 * 1024;

// Ends start-up with its message on standard error and exit code 101.
[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "vorpin: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(101);
}

// Window operations at start-up ignore their errors.
void ignore(const Status&) {}

// The context thread's work and its outcome.
struct ContextJob {
  std::optional<AppContext> context;
  std::string failure;
};

void* build_context_thread(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  pthread_setname_np(pthread_self(), "app-context");
  try {
    job->context.emplace(build_app_context());
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

// Builds the application context on a thread of its own with an 8 MiB
// stack, the context being large, and waits for it.
AppContext build_context_on_large_stack() {
  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStackBytes);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, build_context_thread, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  if (!job.context) fatal("the generated application context failed while it was built: " + job.failure);
  return std::move(*job.context);
}

}  // namespace

void run() {
  // 1.-2. The shell's builder with its defaults and the single-instance callback.
  ShellBuilder builder;
  builder.on_second_instance = on_second_instance;
  // 3. The managed start-up state; the splash's minimum time counts from now.
  //    run does not return, so the state lives as long as the process.
  SetupState setup;
  builder.setup_state = &setup;
  // The Linux backings of the platform services, owned here for the
  // process's life like the state above.
  LinuxPlatform platform;
  builder.platform = &platform.services();
  // 4. The set-up function; 5. the command handler.
  builder.setup = setup_app;
  builder.command_handler = dispatch_command;
  // 6. The application context, built last.
  AppContext context = build_context_on_large_stack();
  // 7. Build and run.
  const Error failure = run_shell(std::move(builder), std::move(context));
  fatal("error while running application: " + failure.text);
}

Status setup_app(CommandEnv& app) {
  // The page draws its own title bar.
  if (app.app.has_window(kMainWindow)) {
    ignore(app.app.set_window_decorations(kMainWindow, false));
    ignore(app.app.set_window_title(kMainWindow, "Label Designer"));
  }
  // The warm-up runs as a task that nobody waits for.
  CommandEnv* env = &app;
  env->runtime.spawn([env] {
    warm_up_backend(Handover{env->app, env->setup, runtime_clock(env->runtime)}, env->runtime, [env] {
      if (env->platform.fonts != nullptr) prewarm_system_fonts(*env->platform.fonts);
    });
  });
  return ok_status();
}

void on_second_instance(AppHandle& app, std::vector<std::string>, std::string) {
  if (!app.has_window(kMainWindow)) return;
  ignore(app.show_window(kMainWindow));
  ignore(app.focus_window(kMainWindow));
}

}  // namespace vorpin
