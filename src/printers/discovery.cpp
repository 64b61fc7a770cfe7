// Printer discovery from the two listings of the scheduler.
#include "printers/discovery.h"

#include <ostream>

#include "base/unicode_text.h"
#include "platform/queue_listing.h"
#include "platform/queue_names.h"

namespace vorpin {

namespace {

// Connect, then the facts and, if that fails, every attribute on the same
// connection; only the second failure is told. A scheduler that did not
// answer is not asked again. The connection is closed on every way out.
Outcome<std::vector<PrinterDetails>, QueueFailure> queue_records(QueueListing& queues) {
  auto connection = queues.connect();
  if (!connection) return connection.failure();

  auto listed = connection.value()->list_queues(QueueRequest::kFacts);
  if (!listed && listed.failure().kind != QueueFailureKind::kNoAnswer) {
    listed = connection.value()->list_queues(QueueRequest::kAllAttributes);
  }
  if (!listed) return listed.failure();

  std::vector<PrinterDetails> printers;
  for (const QueueFacts& queue : listed.value()) {
    if (auto details = printer_details_from_queue(queue)) printers.push_back(std::move(*details));
  }
  return printers;
}

// Whether the other listing is worth asking after this failure: not when
// the same scheduler just let its bound pass without an answer.
bool ask_names_after(const Outcome<std::vector<PrinterDetails>, QueueFailure>& records) {
  return records.ok() || records.failure().kind != QueueFailureKind::kNoAnswer;
}

}  // namespace

Result<std::vector<PrinterDetails>> read_queue_records(QueueListing* queues) {
  if (queues == nullptr) return Error{std::string(kNoQueueListing)};
  auto records = queue_records(*queues);
  if (!records) return Error{queue_failure_text(records.failure())};
  return std::move(records).value();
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

namespace {

// The queue listing as a text result, and whether the plain listing is to
// be asked after it.
struct FirstSource {
  Result<std::vector<PrinterDetails>> records;
  bool ask_names;
};

FirstSource first_source(QueueListing* queues) {
  if (queues == nullptr) return {Error{std::string(kNoQueueListing)}, true};
  auto records = queue_records(*queues);
  if (records) return {std::move(records).value(), false};
  return {Error{queue_failure_text(records.failure())}, ask_names_after(records)};
}

}  // namespace

// When both sources fail, the queue listing's text is the answer and the
// plain listing's is only logged.
std::variant<std::vector<std::string>, PrinterError> collect_printer_names(const PlatformServices& platform,
                                                                           std::ostream& log) {
  FirstSource first = first_source(platform.queues);
  if (first.records) {
    std::vector<std::string> names;
    names.reserve(first.records.value().size());
    for (PrinterDetails& p : first.records.value()) names.push_back(std::move(p.name));
    return names;
  }
  write_line(log, kQueuesFailedForNames, first.records.error());
  if (!first.ask_names) return PrinterError{PrinterErrorKind::kQueues, first.records.error()};
  auto names = read_queue_names(platform.queue_names);
  if (names) return std::move(names).value();
  write_line(log, kQueueNamesFailed, names.error());
  return PrinterError{PrinterErrorKind::kQueues, first.records.error()};
}

// When both sources fail, the plain listing's text is the answer and the
// queue listing's is only logged; a scheduler that did not answer the
// first is not asked again.
Result<std::vector<PrinterDetails>> list_printer_details(const PlatformServices& platform, std::ostream& log) {
  FirstSource first = first_source(platform.queues);
  if (first.records) return std::move(first.records);
  write_line(log, kQueuesFailedForDetails, first.records.error());
  if (!first.ask_names) return Error{printer_error_text(PrinterError{PrinterErrorKind::kQueues, first.records.error()})};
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
