// Printer discovery from the two listings of the scheduler.
#include "printers/discovery.h"

#include <ostream>

#include "base/unicode_text.h"
#include "platform/queue_listing.h"
#include "platform/queue_names.h"

namespace vorpin {

// Connect, then the facts and, if that fails, every attribute on the same
// connection; only the second failure is told. The connection is closed
// on every way out.
Result<std::vector<PrinterDetails>> read_queue_records(QueueListing* queues) {
  if (queues == nullptr) return Error{std::string(kNoQueueListing)};
  auto connection = queues->connect();
  if (!connection) return Error{queue_failure_text(connection.failure())};

  auto listed = connection.value()->list_queues(QueueRequest::kFacts);
  if (!listed) listed = connection.value()->list_queues(QueueRequest::kAllAttributes);
  if (!listed) return Error{queue_failure_text(listed.failure())};

  std::vector<PrinterDetails> printers;
  for (const QueueFacts& queue : listed.value()) {
    if (auto details = printer_details_from_queue(queue)) printers.push_back(std::move(*details));
  }
  return printers;
}

// Names that are not UTF-8 are repaired; empty names stay.
Result<std::vector<std::string>> read_queue_names(QueueNameListing* names) {
  if (names == nullptr) return Error{std::string(kNoQueueNameListing)};
  auto listed = names->list_queue_names();
  if (!listed) return Error{name_listing_failure_text(listed.failure())};
  std::vector<std::string> repaired;
  repaired.reserve(listed.value().size());
  for (const std::string& name : listed.value()) repaired.push_back(utf8_lossy(name));
  return repaired;
}

// When both sources fail, the queue listing's text is the answer and the
// plain listing's is only logged.
std::variant<std::vector<std::string>, PrinterError> collect_printer_names(const PlatformServices& platform,
                                                                           std::ostream& log) {
  auto printers = read_queue_records(platform.queues);
  if (printers) {
    std::vector<std::string> names;
    names.reserve(printers.value().size());
    for (PrinterDetails& p : printers.value()) names.push_back(std::move(p.name));
    return names;
  }
  write_line(log, kQueuesFailedForNames, printers.error());
  auto names = read_queue_names(platform.queue_names);
  if (names) return std::move(names).value();
  write_line(log, kQueueNamesFailed, names.error());
  return PrinterError{PrinterErrorKind::kQueues, printers.error()};
}

// When both sources fail, the plain listing's text is the answer and the
// queue listing's is only logged.
Result<std::vector<PrinterDetails>> list_printer_details(const PlatformServices& platform, std::ostream& log) {
  auto printers = read_queue_records(platform.queues);
  if (printers) return printers;
  write_line(log, kQueuesFailedForDetails, printers.error());
  auto names = read_queue_names(platform.queue_names);
  if (!names) {
    write_line(log, kQueueNamesFailed, names.error());
    return Error{printer_error_text(PrinterError{PrinterErrorKind::kQueueNames, names.error()})};
  }
  std::vector<PrinterDetails> records;
  records.reserve(names.value().size());
  for (std::string& name : names.value()) records.push_back(printer_details_from_name(std::move(name)));
  return records;
}

}  // namespace vorpin
