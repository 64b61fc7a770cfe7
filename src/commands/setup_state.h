// The start-up flags shared by the page's and the back end's start-up tasks.
#pragma once

#include <chrono>
#include <mutex>

namespace vorpin {

// Read and written only with `mutex` held (through a PoisonGuard). No flag is
// ever cleared; `switch_started` is set once, when both tasks are done.
struct SetupState {
  std::mutex mutex;
  bool frontend_done = false;
  bool backend_done = false;
  bool switch_started = false;
  // The instant the state was created, from which the splash's minimum time
  // is measured.
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
  // Set when a task failed while holding the lock; the lock then counts as broken.
  bool poisoned = false;
};

}  // namespace vorpin
