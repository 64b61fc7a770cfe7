// A mutex lock that marks its guarded state broken when the holder's scope
// is left by an exception: the state may be half-updated, so later users
// must not trust it.
#pragma once

#include <exception>
#include <mutex>

namespace vorpin {

class PoisonGuard {
 public:
  // Locks `mutex`; `poisoned` is the flag that belongs to it.
  PoisonGuard(std::mutex& mutex, bool& poisoned)
      : lock_(mutex), poisoned_(poisoned), exceptions_(std::uncaught_exceptions()) {}
  PoisonGuard(const PoisonGuard&) = delete;
  PoisonGuard& operator=(const PoisonGuard&) = delete;

  // Marks the lock broken when it is released by an unwinding exception.
  ~PoisonGuard() {
    if (lock_.owns_lock() && std::uncaught_exceptions() > exceptions_) poisoned_ = true;
  }

  // Whether an earlier holder failed inside.
  bool broken() const { return poisoned_; }

  // Releases the lock before the end of the scope.
  void unlock() { lock_.unlock(); }

 private:
  std::unique_lock<std::mutex> lock_;
  bool& poisoned_;
  int exceptions_;
};

}  // namespace vorpin
