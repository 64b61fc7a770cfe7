// A thread-safe list of the calls a fake layer saw, by the name of the call
// it stands for, so tests can check the order and that every handle handed
// out was released.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vorpin::testing {

class CallLog {
 public:
  void add(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

}  // namespace vorpin::testing
