#include "base/beside_thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vorpin {
namespace {

// Whether the kept thread begins a task before its caller waits or not (the
// caller then runs it), every task runs once, and is over when wait() or
// the destructor returns; while one caller has the thread, another's task
// is not started, and that caller runs it itself.
TEST(BesideRun, EveryTaskRunsOnceWhereverItRuns) {
  for (int round = 0; round < 2000; ++round) {
    std::atomic<int> runs{0};
    auto count = [&runs] { runs.fetch_add(1); };
    {
      BesideRun beside(count);
      if (!beside.started()) count();  // no thread to be had: the caller's own
      if (round % 2 == 0) beside.wait();
    }
    ASSERT_EQ(runs.load(), 1) << round;
  }

  std::atomic<bool> released{false};
  std::atomic<int> runs{0};
  auto held = [&] {
    while (!released.load()) {
    }
    runs.fetch_add(1);
  };
  auto other = [&runs] { runs.fetch_add(1); };
  BesideRun first(held);
  BesideRun second(other);
  EXPECT_TRUE(first.started());
  EXPECT_FALSE(second.started());
  other();
  released = true;
  first.wait();
  second.wait();
  EXPECT_EQ(runs.load(), 2);
}

}  // namespace
}  // namespace vorpin
