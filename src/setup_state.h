// The start-up flags shared by the page's and the back end's start-up tasks.
#pragma once

#include <chrono>
#include <mutex>

namespace vorpin {

struct SetupState {
  std::mutex mutex;
  bool frontend_task = false;
  bool backend_task = false;
  bool switch_started = false;
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
  // Set when a task failed while holding the lock; the lock then counts as broken.
  bool poisoned = false;
};

}  // namespace vorpin
