// What became of a job the spooler took: on its way to the printer, or
// waiting in its queue and why. A queue that is paused or stopped keeps its
// jobs until it is resumed; a job the printer cannot be reached for waits
// while the spooler tries again.
#pragma once

#include <string>

namespace vorpin {

enum class JobWaitKind {
  kNone,             // on its way to the printer, or printed
  kQueuePaused,      // the queue was paused (cupsdisable): it prints when the queue is resumed
  kQueueStopped,     // the queue stopped itself, `reason` says why: it prints when the queue is resumed
  kPrinterNotReached // still waiting when the watch ended, `reason` says why
};

struct JobWait {
  JobWaitKind kind = JobWaitKind::kNone;
  std::string reason;  // the scheduler's words, when it gave any
  int jobs = 1;        // how many of the print's jobs (one a copy) wait
};

}  // namespace vorpin
