// The asynchronous run time: a pool of worker threads for tasks and a
// separate pool for blocking work.
#pragma once

#include <functional>
#include <future>
#include <type_traits>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace vorpin {

class Runtime {
 public:
  explicit Runtime(unsigned worker_threads = 4, unsigned blocking_threads = 8)
      : workers_(worker_threads), blocking_(blocking_threads) {}
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime() { join(); }

  // Starts a task on the worker pool; nobody keeps its handle.
  void spawn(std::function<void()> task) { asio::post(workers_, std::move(task)); }

  // Runs blocking work on the blocking pool; the caller may wait for it.
  template <class F>
  auto run_blocking(F fn) -> std::future<std::invoke_result_t<F>> {
    auto job = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(fn));
    auto fut = job->get_future();
    asio::post(blocking_, [job] { (*job)(); });
    return fut;
  }

  asio::thread_pool& workers() { return workers_; }
  asio::thread_pool& blocking() { return blocking_; }

  // Waits for every queued task to end.
  void join() {
    workers_.join();
    blocking_.join();
  }

 private:
  asio::thread_pool workers_;
  asio::thread_pool blocking_;
};

}  // namespace vorpin
