// The start-up hand-over from the splash window to the main window: two
// start-up tasks ("frontend" from the main page, "backend" from the font
// warm-up) must both complete; whichever completes second starts the switch,
// once. The switch shows and focuses `main` no earlier than three seconds
// after the start time, hides the splash and closes it 50 ms later.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "commands/app_handle.h"
#include "base/result.h"
#include "commands/command_env.h"
#include "commands/setup_state.h"

namespace vorpin {

class Runtime;

inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kSplashWindow = "splashscreen";

// The splash stays at least this long after the start time.
inline constexpr std::chrono::seconds kMinimumSplashTime{3};
// Between hiding the splash and closing it.
inline constexpr std::chrono::milliseconds kSplashCloseDelay{50};

// The monotonic clock and the timer the hand-over uses. The program uses the
// run time's; tests use a fake clock that they advance by hand.
struct HandoverClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  // Runs `fn` once `delay` has passed, without holding a thread meanwhile.
  std::function<void(std::chrono::nanoseconds delay, std::function<void()> fn)> after;
};

// The run time's clock: steady_clock, and timers that fire on its workers.
HandoverClock runtime_clock(Runtime& runtime);

// What the hand-over touches. Copied into every timer it starts; the
// application and the state outlive them.
struct Handover {
  AppHandle& app;
  SetupState& state;
  HandoverClock clock;
};

inline constexpr const char* kPoisonedSetupLock = "poisoned lock: another task failed inside";

// The rules of `set_complete`: marks "frontend" or "backend" (exact,
// case-sensitive) as done and starts the switch when that completes the pair.
// Fails on a broken lock (checked first) and on any other task text.
Status complete_task(const Handover& handover, std::string_view task);

// The back end's start-up task: runs `prewarm` on the blocking pool, then, on
// a worker, marks "backend" done whether or not the warm-up succeeded. A
// broken lock leaves the state unchanged.
void warm_up_backend(const Handover& handover, Runtime& runtime, std::function<void()> prewarm);

// Shows the main window at once when the minimum time since `started_at` has
// passed, else starts a timer for the rest.
void schedule_main_window(const Handover& handover, std::chrono::steady_clock::time_point started_at);

// Waits `delay` on the timer, then shows the main window.
void show_main_window_later(const Handover& handover, std::chrono::nanoseconds delay);

// Shows and focuses `main`, hides the splash and starts its close.
void show_main_window(const Handover& handover);

// Closes the splash window after the close delay, if it still exists. The
// delay is counted on the event loop, after the hide requested before it.
void close_splash_window(const Handover& handover);

// The `set_complete` command: the hand-over rules on the run time's clock.
Status set_complete(CommandEnv& env, const std::string& task);

}  // namespace vorpin
