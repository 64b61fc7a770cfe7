// The print scheduler's plain list of queue names: the fallback of printer
// discovery, which knows nothing but the names.
//
// Failures are records (NameListingFailure); the texts the user reads are
// made from them by printers/printer_texts.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/outcome.h"

namespace vorpin {

enum class NameListingFailureKind {
  kUnreachable,  // the scheduler cannot be reached
  kDenied,       // the scheduler refused the user
  kRefused,      // the scheduler refused the request with another status
};

struct NameListingFailure {
  NameListingFailureKind kind = NameListingFailureKind::kUnreachable;
  uint32_t scheduler_status = 0;  // kRefused: the status the scheduler answered
  std::string cause;              // the layer's words, when it has them
};

class QueueNameListing {
 public:
  virtual ~QueueNameListing() = default;

  // The names of the queues, in the scheduler's order, as the scheduler
  // holds them (bytes, not checked to be UTF-8); none when there are none.
  [[nodiscard]] virtual Outcome<std::vector<std::string>, NameListingFailure> list_queue_names() = 0;
};

}  // namespace vorpin
