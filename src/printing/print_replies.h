// The replies of the two print roads: when a step fails, one table from the
// failed step to its text, with the layer's cause, or the failure's kind in
// words where the text carries one and the layer names no cause; when the
// spooler took the job, whether it waits in its queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "commands/json_args.h"
#include "platform/job_wait.h"
#include "platform/print_failure.h"

namespace vorpin {

// The RAW job road (printing/protocol/raw_job.h) and the driver raster
// road (printing/driver_print.h) word some steps differently.
enum class PrintRoad { kRaw, kDriver };

enum class PrintStep {
  kOpenQueue,
  kQueueSetup,      // the queue's page setup cannot be read
  kPaperRefused,    // the queue does not take the label's paper
  kOpenPagePrinter,
  kNoResolution,
  kNoPrintableArea,
  kStartJob,
  kStartPage,
  kSend,
  kDraw,
  kEndPage,
  kEndJob,
};

// The reply for a failed step. `printer_name` is named where the text
// names the printer; `failure` gives the cause.
std::string print_reply(PrintRoad road, PrintStep step, const PrintFailure& failure = {},
                        std::string_view printer_name = {});

// The reply for a raw job whose bytes the spooler took only in part.
std::string incomplete_send_reply(size_t expected, size_t sent);

// A print the spooler took. `waiting` is empty when the job went on to the
// printer, else the words telling the user that it waits in its queue, why,
// and when it prints.
struct Printed {
  std::string waiting;
};
using PrintOutcome = Result<Printed>;
inline PrintOutcome printed() { return Printed{}; }

// The words for jobs left waiting in the queue `printer_name`, "" for none:
//   paused     "The print queue 'X' is paused: the label prints when the queue is resumed"
//   stopped    "The print queue 'X' is stopped (REASON): the label prints when the queue is resumed"
//   not reached "The label waits in the print queue 'X' until the printer can be reached: REASON"
// and, for N copies waiting, "the N copies of the label print when ..." and
// "N copies of the label wait in the print queue 'X' until ...".
std::string waiting_reply(const JobWait& wait, std::string_view printer_name);

// The step a failed hand-over of a finished document failed at: a job the
// spooler refused (or the queue it no longer knows) was never started; any
// other failure ended it.
PrintStep finish_step(const PrintFailure& failure);

// A print command's reply: null when printed, {"waiting": TEXT} when the
// job waits in its queue (a success the page tells as a warning), else the
// error text.
Result<ordered_json> print_command_reply(const PrintOutcome& outcome);

}  // namespace vorpin
