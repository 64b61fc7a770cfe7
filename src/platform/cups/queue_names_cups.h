// The scheduler's plain list of queue names on libcups: cupsGetDests2 over
// a bounded connection, one name per queue (instances of lpoptions are
// variants of a queue, not printers of their own, and are left out).
#pragma once

#include <chrono>

#include "platform/cups/cups_connect.h"
#include "platform/queue_names.h"

namespace vorpin {

class CupsQueueNameListing final : public QueueNameListing {
 public:
  explicit CupsQueueNameListing(std::chrono::milliseconds timeout = cups::kListingTimeout) : timeout_(timeout) {}

  Outcome<std::vector<std::string>, NameListingFailure> list_queue_names() override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace vorpin
