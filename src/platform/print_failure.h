// A failure of the print layer (spooler, page printer): what kind of thing
// went wrong and, where the layer knows it, the cause in its own words. The
// texts the user reads are made above the layer (printing/print_replies.h).
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "base/outcome.h"

namespace vorpin {

enum class PrintFailureKind {
  kNoSuchQueue,   // the scheduler knows no queue of that name
  kUnreachable,   // the scheduler or the printer cannot be reached
  kDenied,        // the scheduler refused access, or a file of the user's cannot be written
  kRefused,       // the scheduler or the printer refused the request (`ipp_status`)
  kJobEnded,      // the printer or the scheduler canceled or aborted the job
  kUnsupported,   // a value the queue cannot take (a size outside its range, a language it lists no format for)
  kOutOfMemory,   // not enough memory to draw or send the document
  kWrongState,    // a call on a job in the wrong state (a page not started, a job finished)
};

struct PrintFailure {
  PrintFailure() = default;
  PrintFailure(PrintFailureKind failure_kind, std::string failure_cause = {}, int status = 0)
      : kind(failure_kind), cause(std::move(failure_cause)), ipp_status(status) {}

  PrintFailureKind kind = PrintFailureKind::kWrongState;
  std::string cause;    // empty when the layer knows only the kind
  int ipp_status = 0;   // the status of a refused IPP request (kRefused)
};

// A value or the failure that kept it from being made.
template <class T>
using PrintResult = Outcome<T, PrintFailure>;

using PrintStatus = PrintResult<std::monostate>;
inline PrintStatus print_ok() { return PrintStatus(std::monostate{}); }

}  // namespace vorpin
