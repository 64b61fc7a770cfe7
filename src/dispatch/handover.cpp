// The start-up hand-over from the splash window to the main window.
#include "dispatch/handover.h"

#include <memory>
#include <string>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "base/poison_lock.h"
#include "base/runtime.h"

namespace vorpin {

namespace {

// Window operations at start-up ignore their errors.
void ignore(const Status&) {}

// Steps 3 and 4 of completing a task: the step that completes the pair marks
// the switch started and schedules it after releasing the lock.
void start_switch_if_complete(const Handover& handover, PoisonGuard& guard) {
  SetupState& state = handover.state;
  if (!state.switch_started && state.frontend_done && state.backend_done) {
    state.switch_started = true;
    const auto started_at = state.started_at;
    guard.unlock();
    schedule_main_window(handover, started_at);
    return;
  }
  guard.unlock();
}

// Marks the back-end task done unless the lock is broken.
void complete_backend(const Handover& handover) {
  PoisonGuard guard(handover.state.mutex, handover.state.poisoned);
  if (guard.broken()) return;
  handover.state.backend_done = true;
  start_switch_if_complete(handover, guard);
}

}  // namespace

HandoverClock runtime_clock(Runtime& runtime) {
  return HandoverClock{
      [] { return std::chrono::steady_clock::now(); },
      [&runtime](std::chrono::nanoseconds delay, std::function<void()> fn) {
        auto timer = std::make_shared<asio::steady_timer>(runtime.workers().get_executor(), delay);
        timer->async_wait([timer, fn = std::move(fn)](const std::error_code& ec) {
          if (!ec) fn();
        });
      }};
}

Status complete_task(const Handover& handover, std::string_view task) {
  PoisonGuard guard(handover.state.mutex, handover.state.poisoned);
  if (guard.broken()) return Error{kPoisonedSetupLock};
  if (task == "frontend") {
    handover.state.frontend_done = true;
  } else if (task == "backend") {
    handover.state.backend_done = true;
  } else {
    return Error{"Invalid task: " + std::string(task)};
  }
  start_switch_if_complete(handover, guard);
  return ok_status();
}

void warm_up_backend(const Handover& handover, Runtime& runtime, std::function<void()> prewarm) {
  // The warm-up holds a blocking thread, never a worker; its end is carried
  // back to a worker as a new step.
  asio::post(runtime.blocking(), [handover, &runtime, prewarm = std::move(prewarm)] {
    try {
      prewarm();
    } catch (...) {
      // A failed warm-up still completes the back-end task.
    }
    runtime.spawn([handover] { complete_backend(handover); });
  });
}

void schedule_main_window(const Handover& handover, std::chrono::steady_clock::time_point started_at) {
  const auto now = handover.clock.now();
  const std::chrono::nanoseconds elapsed =
      now > started_at ? std::chrono::duration_cast<std::chrono::nanoseconds>(now - started_at)
                       : std::chrono::nanoseconds::zero();
  if (elapsed >= kMinimumSplashTime) {
    show_main_window(handover);
  } else {
    show_main_window_later(handover, kMinimumSplashTime - elapsed);
  }
}

void show_main_window_later(const Handover& handover, std::chrono::nanoseconds delay) {
  handover.clock.after(delay, [handover] { show_main_window(handover); });
}

void show_main_window(const Handover& handover) {
  AppHandle& app = handover.app;
  if (app.has_window(kMainWindow)) {
    ignore(app.show_window(kMainWindow));
    ignore(app.focus_window(kMainWindow));
  }
  if (!app.has_window(kSplashWindow)) return;
  ignore(app.hide_window(kSplashWindow));
  close_splash_window(handover);
}

void close_splash_window(const Handover& handover) {
  // The wait starts on the event loop, behind the hide: the splash then
  // stays hidden the full delay before it is closed, however busy the loop
  // was with showing the main window.
  handover.app.post_to_main([handover] {
    handover.clock.after(kSplashCloseDelay, [handover] {
      if (handover.app.has_window(kSplashWindow)) ignore(handover.app.request_close_window(kSplashWindow));
    });
  });
}

// The `set_complete` command: the hand-over rules on the run time's clock.
Status set_complete(CommandEnv& env, const std::string& task) {
  return complete_task(Handover{env.app, env.setup, runtime_clock(env.runtime)}, task);
}

}  // namespace vorpin
