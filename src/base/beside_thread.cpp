// The kept thread: it sleeps until a task is handed over, runs it and
// tells the caller it ended.
#include "base/beside_thread.h"

#include <unistd.h>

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
  bool wait() {
    std::unique_lock lock(mutex_);
    const bool begun = task_ == nullptr;
    task_ = nullptr;
    if (begun) finished_.wait(lock, [this] { return ended_; });
    taken_ = false;
    return begun;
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

  const pid_t pid_;
  std::mutex mutex_;
  std::condition_variable handed_;
  std::condition_variable finished_;
  void* task_ = nullptr;
  void (*run_)(void*) = nullptr;
  bool taken_ = false;  // a caller has the thread, from start() to wait()
  bool ended_ = false;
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
