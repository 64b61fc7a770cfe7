// The diagnostic class listing.
#include "printers/class_listing.h"

#include "printers/printer_texts.h"

namespace vorpin {

// The connection is closed before the class is written.
Status debug_list_record_classes(QueueListing* queues, std::ostream& out) {
  write_line(out, kClassListingStart);
  if (queues == nullptr) return Error{std::string(kNoQueueListing)};
  if (auto connection = queues->connect(); !connection) return Error{queue_failure_text(connection.failure())};
  write_line(out, kPrinterClassLine);
  return ok_status();
}

}  // namespace vorpin
