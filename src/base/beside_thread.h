// A task run beside its caller on one thread kept for the process's life,
// so that work split in two does not pay a thread's start and end each
// time. One caller at a time has the thread; while it is busy, or when no
// thread can be had, the task is not started and the caller runs it itself.
// A task the thread has not begun when its caller waits is run by the
// caller.
#pragma once

namespace vorpin {

class BesideRun {
 public:
  // Starts `task` on the kept thread when it is free. The task must stay
  // alive until wait() or the destructor returns.
  template <class Task>
  explicit BesideRun(Task& task) : BesideRun(&task, [](void* t) { (*static_cast<Task*>(t))(); }) {}
  BesideRun(const BesideRun&) = delete;
  BesideRun& operator=(const BesideRun&) = delete;
  ~BesideRun() { wait(); }

  // Whether the task went to the kept thread.
  bool started() const { return started_; }

  // Returns once a started task has ended, on the kept thread or, when it
  // had not begun there, here.
  void wait();

 private:
  BesideRun(void* task, void (*run)(void*));

  void* task_;
  void (*run_)(void*);
  bool started_ = false;
};

}  // namespace vorpin
