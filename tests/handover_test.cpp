// The start-up hand-over on a fake clock with fake window operations.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "dispatch/handover.h"
#include "base/poison_lock.h"
#include "base/runtime.h"
#include "test_support.h"

namespace vorpin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A clock that stands still until the test advances it; timers fire in due
// order as it passes them.
class FakeClock {
 public:
  explicit FakeClock(Clock::time_point start) : now_(start) {}

  HandoverClock clock() {
    return HandoverClock{[this] { return now(); },
                         [this](std::chrono::nanoseconds delay, std::function<void()> fn) {
                           std::lock_guard lock(mutex_);
                           timers_.emplace(now_ + delay, std::move(fn));
                         }};
  }

  Clock::time_point now() {
    std::lock_guard lock(mutex_);
    return now_;
  }

  void set(Clock::time_point t) {
    std::lock_guard lock(mutex_);
    now_ = t;
  }

  // Moves the clock to `t`, firing each timer at its own due time.
  void advance_to(Clock::time_point t) {
    for (;;) {
      std::function<void()> fn;
      {
        std::lock_guard lock(mutex_);
        if (timers_.empty() || timers_.begin()->first > t) break;
        now_ = timers_.begin()->first;
        fn = std::move(timers_.begin()->second);
        timers_.erase(timers_.begin());
      }
      fn();
    }
    set(t);
  }

  size_t pending() {
    std::lock_guard lock(mutex_);
    return timers_.size();
  }

 private:
  std::mutex mutex_;
  Clock::time_point now_;
  std::multimap<Clock::time_point, std::function<void()>> timers_;
};

struct WindowOp {
  std::string op;
  std::string label;
  Clock::duration at;  // since the start instant

  bool operator==(const WindowOp&) const = default;
};

void PrintTo(const WindowOp& w, std::ostream* os) {
  *os << w.op << " " << w.label << " @" << std::chrono::duration<double>(w.at).count() << "s";
}

// Two windows whose operations are recorded with the fake time.
class FakeApp final : public AppHandle {
 public:
  FakeApp(FakeClock& clock, Clock::time_point start) : clock_(clock), start_(start) {}

  bool has_window(std::string_view label) override {
    std::lock_guard lock(mutex_);
    return windows_.count(std::string(label)) != 0;
  }
  Status show_window(std::string_view label) override { return record("show", label); }
  Status hide_window(std::string_view label) override { return record("hide", label); }
  Status focus_window(std::string_view label) override { return record("focus", label); }
  Status request_close_window(std::string_view label) override {
    auto s = record("close", label);
    std::lock_guard lock(mutex_);
    windows_.erase(std::string(label));
    return s;
  }
  Status destroy_window(std::string_view label) override { return request_close_window(label); }
  Status set_window_title(std::string_view label, std::string_view) override { return record("title", label); }
  Status set_window_decorations(std::string_view label, bool) override { return record("decorations", label); }
  Status minimize_window(std::string_view label) override { return record("minimize", label); }
  Status toggle_maximize_window(std::string_view label) override { return record("maximize", label); }
  Status emit_event(std::string_view, std::string_view) override { return ok_status(); }
  void exit(int) override {}
  std::string resource_dir() override { return {}; }
  void post_to_main(std::function<void()> fn) override { fn(); }

  void remove(const std::string& label) {
    std::lock_guard lock(mutex_);
    windows_.erase(label);
  }
  std::vector<WindowOp> ops() {
    std::lock_guard lock(mutex_);
    return ops_;
  }

 private:
  Status record(const char* op, std::string_view label) {
    const auto at = clock_.now() - start_;
    std::lock_guard lock(mutex_);
    if (windows_.count(std::string(label)) == 0) return Error{"window not found"};
    ops_.push_back({op, std::string(label), at});
    return ok_status();
  }

  FakeClock& clock_;
  Clock::time_point start_;
  std::mutex mutex_;
  std::set<std::string> windows_{"main", "splashscreen"};
  std::vector<WindowOp> ops_;
};

class HandoverTest : public ::testing::Test {
 protected:
  HandoverTest() { state_.started_at = start_; }

  Handover handover() { return Handover{app_, state_, clock_.clock()}; }

  // Completes a task at the given time since the start instant.
  Status complete_at(Clock::duration t, std::string_view task) {
    clock_.advance_to(start_ + t);
    return complete_task(handover(), task);
  }

  // Runs the warm-up at the given time and waits until it has completed.
  void warm_up_at(Clock::duration t) {
    clock_.advance_to(start_ + t);
    Runtime runtime(1, 1);
    bool warmed = false;
    warm_up_backend(handover(), runtime, [&] { warmed = true; });
    // The warm-up hands its end from the blocking pool to a worker.
    runtime.blocking().join();
    runtime.workers().join();
    EXPECT_TRUE(warmed);
  }

  // The full switch: main shown and focused and the splash hidden at `t`,
  // the splash closed 50 ms later.
  static std::vector<WindowOp> switch_at(Clock::duration t) {
    return {{"show", "main", t}, {"focus", "main", t}, {"hide", "splashscreen", t}, {"close", "splashscreen", t + 50ms}};
  }

  const Clock::time_point start_ = Clock::time_point(1000h);
  FakeClock clock_{start_};
  FakeApp app_{clock_, start_};
  SetupState state_;
};

TEST_F(HandoverTest, PageFirstThenWarmUpSwitchesAtThreeSeconds) {
  ASSERT_TRUE(complete_at(400ms, "frontend"));
  warm_up_at(1100ms);
  EXPECT_TRUE(state_.switch_started);
  EXPECT_TRUE(app_.ops().empty());
  EXPECT_EQ(clock_.pending(), 1u);

  clock_.advance_to(start_ + 10s);
  EXPECT_EQ(app_.ops(), switch_at(3s));
  EXPECT_FALSE(app_.has_window("splashscreen"));
}

TEST_F(HandoverTest, SwitchTimeDependsOnlyOnTheStartInstant) {
  struct Case {
    Clock::duration frontend, backend, shown;
    size_t timers_at_switch;  // timers pending right after the pair completes
  };
  const Case cases[] = {
      {400ms, 1100ms, 3s, 1},      // the rest of the three seconds on a timer
      {100ms, 3500ms, 3500ms, 1},  // past three seconds: at once, only the close timer
      {1s, 3s, 3s, 1},             // exactly three seconds: at once, no wait
      {2999999999ns, 1s, 3s, 1},   // one nanosecond short: a one-nanosecond timer
      {3200ms, 100ms, 3200ms, 1},  // the page completes the pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::chrono::duration<double>(c.shown).count());
    FakeClock clock(start_);
    FakeApp app(clock, start_);
    SetupState state;
    state.started_at = start_;
    const Handover h{app, state, clock.clock()};
    const bool page_first = c.frontend < c.backend;
    clock.advance_to(start_ + (page_first ? c.frontend : c.backend));
    ASSERT_TRUE(complete_task(h, page_first ? "frontend" : "backend"));
    clock.advance_to(start_ + (page_first ? c.backend : c.frontend));
    ASSERT_TRUE(complete_task(h, page_first ? "backend" : "frontend"));
    EXPECT_EQ(clock.pending(), c.timers_at_switch);
    clock.advance_to(start_ + 10s);
    EXPECT_EQ(app.ops(), switch_at(c.shown));
  }
}

TEST_F(HandoverTest, WarmUpAfterThreeSecondsShowsAtOnceInTheWarmUp) {
  ASSERT_TRUE(complete_at(200ms, "frontend"));
  warm_up_at(3500ms);
  // Shown inside the warm-up: only the splash close is left on the timer.
  const auto ops = app_.ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0], (WindowOp{"show", "main", 3500ms}));
  EXPECT_EQ(clock_.pending(), 1u);
  clock_.advance_to(start_ + 10s);
  EXPECT_EQ(app_.ops(), switch_at(3500ms));
}

TEST_F(HandoverTest, FailedWarmUpStillCompletesTheBackendTask) {
  ASSERT_TRUE(complete_at(100ms, "frontend"));
  clock_.advance_to(start_ + 200ms);
  Runtime runtime(1, 1);
  warm_up_backend(handover(), runtime, [] { throw std::runtime_error("font listing failed"); });
  runtime.blocking().join();
  runtime.workers().join();
  EXPECT_TRUE(state_.backend_done);
  EXPECT_FALSE(state_.poisoned);
  clock_.advance_to(start_ + 10s);
  EXPECT_EQ(app_.ops(), switch_at(3s));
}

TEST_F(HandoverTest, FrontendTwiceSwitchesOnce) {
  ASSERT_TRUE(complete_at(100ms, "frontend"));
  ASSERT_TRUE(complete_at(200ms, "frontend"));
  warm_up_at(300ms);
  ASSERT_TRUE(complete_at(400ms, "frontend"));
  ASSERT_TRUE(complete_at(500ms, "backend"));
  clock_.advance_to(start_ + 10s);
  EXPECT_EQ(app_.ops(), switch_at(3s));
}

TEST_F(HandoverTest, OtherTaskTextsAreRefusedAndChangeNothing) {
  for (const char* task : {"Frontend", "FRONTEND", "front", "backend ", "", "Backend", "frontend\n"}) {
    auto r = complete_task(handover(), task);
    ASSERT_FALSE(r) << task;
    EXPECT_EQ(r.error(), std::string("Invalid task: ") + task);
  }
  EXPECT_FALSE(state_.frontend_done);
  EXPECT_FALSE(state_.backend_done);
  EXPECT_FALSE(state_.switch_started);
}

TEST_F(HandoverTest, BackendFromThePageDoesNotWaitForTheWarmUp) {
  ASSERT_TRUE(complete_at(100ms, "frontend"));
  ASSERT_TRUE(complete_at(200ms, "backend"));
  EXPECT_TRUE(state_.switch_started);
  clock_.advance_to(start_ + 5s);
  EXPECT_EQ(app_.ops(), switch_at(3s));
  // The warm-up's own completion later changes nothing.
  warm_up_at(6s);
  clock_.advance_to(start_ + 10s);
  EXPECT_EQ(app_.ops(), switch_at(3s));
}

TEST_F(HandoverTest, WithoutThePageTheSplashStays) {
  warm_up_at(500ms);
  clock_.advance_to(start_ + 60s);
  EXPECT_TRUE(app_.ops().empty());
  EXPECT_FALSE(state_.switch_started);
}

// A window that is gone is left alone; the rest of the switch goes on.
TEST_F(HandoverTest, WindowsThatAreGoneAreLeftAlone) {
  struct Case {
    const char* gone;
    bool before_the_pair;  // else between the switch and the splash's close
    std::vector<WindowOp> ops;
  };
  const Case cases[] = {
      {"splashscreen", true, {{"show", "main", 3s}, {"focus", "main", 3s}}},
      {"splashscreen", false, {{"show", "main", 3s}, {"focus", "main", 3s}, {"hide", "splashscreen", 3s}}},
      {"main", true, {{"hide", "splashscreen", 3s}, {"close", "splashscreen", 3050ms}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gone) + (c.before_the_pair ? " before" : " after"));
    FakeClock clock(start_);
    FakeApp app(clock, start_);
    SetupState state;
    state.started_at = start_;
    const Handover h{app, state, clock.clock()};
    if (c.before_the_pair) app.remove(c.gone);
    clock.advance_to(start_ + 3s);
    ASSERT_TRUE(complete_task(h, "frontend"));
    ASSERT_TRUE(complete_task(h, "backend"));
    if (!c.before_the_pair) app.remove(c.gone);
    clock.advance_to(start_ + 10s);
    EXPECT_EQ(app.ops(), c.ops);
  }
}

TEST_F(HandoverTest, ClockReadingBeforeTheStartCountsAsZero) {
  clock_.set(start_ - 5s);
  ASSERT_TRUE(complete_task(handover(), "frontend"));
  ASSERT_TRUE(complete_task(handover(), "backend"));
  clock_.advance_to(start_ + 10s);
  // Three full seconds from the moment the pair completed.
  EXPECT_EQ(app_.ops(), switch_at(-2s));
}

TEST_F(HandoverTest, ATaskThatFailsHoldingTheLockPoisonsIt) {
  ASSERT_TRUE(complete_at(100ms, "frontend"));
  EXPECT_THROW(
      {
        PoisonGuard guard(state_.mutex, state_.poisoned);
        throw std::runtime_error("failed inside");
      },
      std::runtime_error);
  ASSERT_TRUE(state_.poisoned);

  // The lock comes before the task text.
  for (const char* task : {"frontend", "backend", "Frontend"}) {
    auto r = complete_task(handover(), task);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "poisoned lock: another task failed inside");
  }
  warm_up_at(200ms);
  EXPECT_FALSE(state_.backend_done);
  clock_.advance_to(start_ + 10s);
  EXPECT_TRUE(app_.ops().empty());
}

TEST_F(HandoverTest, AGuardReleasedNormallyLeavesTheLockSound) {
  {
    PoisonGuard guard(state_.mutex, state_.poisoned);
  }
  try {
    PoisonGuard guard(state_.mutex, state_.poisoned);
    guard.unlock();
    throw std::runtime_error("failed after releasing");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(state_.poisoned);
  EXPECT_TRUE(complete_task(handover(), "frontend"));
}

TEST(SetCompleteCommand, RepliesNullAndItsErrorTexts) {
  testing::Harness h;
  auto ok = h.call_json("set_complete", R"({"task":"frontend"})");
  ASSERT_TRUE(ok.handled);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.text, "null");
  EXPECT_TRUE(h.setup().frontend_done);

  auto bad = h.call_json("set_complete", R"({"task":"front"})");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.text, "Invalid task: front");

  auto missing = h.call_json("set_complete", "{}");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.text, "invalid args `task` for command `set_complete`: command set_complete missing required key task");
}

}  // namespace
}  // namespace vorpin
