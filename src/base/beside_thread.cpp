// The kept thread: it sleeps until a task is handed over, runs it and
// tells the caller it ended.
#include "base/beside_thread.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace vorpin {

namespace {

class KeptThread {
 public:
  KeptThread() : pid_(getpid()), thread_([this] { serve(); }) {}
  KeptThread(const KeptThread&) = delete;
  KeptThread& operator=(const KeptThread&) = delete;
  ~KeptThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    handed_.notify_one();
    thread_.join();
  }

  // Hands the task over unless another caller has the thread, or this is a
  // child forked after the thread started (which has no such thread).
  bool start(void* task, void (*run)(void*)) {
    if (getpid() != pid_) return false;
    {
      std::lock_guard lock(mutex_);
      if (taken_) return false;
      taken_ = true;
      task_ = task;
      run_ = run;
      ended_ = false;
    }
    // Told once the lock is free, so that the thread it wakes does not
    // wait for it at once.
    handed_.notify_one();
    return true;
  }

  // Returns once the task handed over has ended, or false at once when the
  // thread has not begun it yet: the task is taken back, for the caller to
  // run, rather than left waiting for a busy machine to give the thread a turn.
  // A task begun mostly ends soon after its caller is done with its own
  // part: the caller looks for the end a short while before it sleeps, so
  // that its own wake-up is not added to the wait.
  bool wait() {
    {
      std::lock_guard lock(mutex_);
      if (task_ != nullptr) {
        task_ = nullptr;
        taken_ = false;
        return false;
      }
    }
    const auto until = std::chrono::steady_clock::now() + kLookBeforeSleep;
    while (!ended_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return ended_.load(std::memory_order_relaxed); });
    taken_ = false;
    return true;
  }

 private:
  void serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      handed_.wait(lock, [this] { return stopping_ || task_ != nullptr; });
      if (task_ == nullptr) return;  // stopping, nothing handed over
      void* task = task_;
      task_ = nullptr;
      lock.unlock();
      run_(task);
      lock.lock();
      ended_ = true;
      finished_.notify_one();
    }
  }

  static constexpr std::chrono::microseconds kLookBeforeSleep{50};

  const pid_t pid_;
  std::mutex mutex_;
  std::condition_variable handed_;
  std::condition_variable finished_;
  void* task_ = nullptr;
  void (*run_)(void*) = nullptr;
  bool taken_ = false;  // a caller has the thread, from start() to wait()
  std::atomic<bool> ended_ = false;  // set under the lock; read without it while the caller looks
  bool stopping_ = false;
  std::thread thread_;  // last: started once the rest is set up
};

// The kept thread, started on first use; nullptr when none can be had.
KeptThread* kept_thread() {
  static KeptThread* const kept = []() -> KeptThread* {
    try {
      static KeptThread thread;
      return &thread;
    } catch (const std::system_error&) {
      return nullptr;
    }
  }();
  return kept;
}

}  // namespace

BesideRun::BesideRun(void* task, void (*run)(void*)) : task_(task), run_(run) {
  KeptThread* kept = kept_thread();
  started_ = kept != nullptr && kept->start(task, run);
}

void BesideRun::wait() {
  if (!started_) return;
  started_ = false;
  if (!kept_thread()->wait()) run_(task_);
}

}  // namespace vorpin
