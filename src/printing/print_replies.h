// The replies of the two print roads when a step fails: one table from the
// failed step to its text, with the layer's cause, or the failure's code
// where the text carries one and the layer names no cause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The code a reply gives for a failure of that kind: the status of a
// refused request, else the kind's own number.
uint32_t failure_code(const PrintFailure& failure);

// The reply for a failed step. `printer_name` is named where the text
// names the printer; `failure` gives the cause or the code where the text
// carries one.
std::string print_reply(PrintRoad road, PrintStep step, const PrintFailure& failure = {},
                        std::string_view printer_name = {});

// The reply for a raw job whose bytes the spooler took only in part.
std::string incomplete_send_reply(size_t expected, size_t sent);

}  // namespace vorpin
