// Printer discovery: the scheduler's queues with their facts first, the
// scheduler's plain list of queue names when that fails. Nothing is kept
// between calls. Diagnostics of discovery are single lines on the given log
// stream (the command bodies pass the standard error).
#pragma once

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "base/result.h"
#include "platform/services.h"
#include "printers/printer_record.h"
#include "printers/printer_texts.h"

namespace vorpin {

// The records of the scheduler's queues in its order, or the failure's
// text. The facts are asked for first; every attribute when that fails.
Result<std::vector<PrinterDetails>> read_queue_records(QueueListing* queues);

// The names of the plain listing in its order, repaired to UTF-8, or the
// failure's text.
Result<std::vector<std::string>> read_queue_names(QueueNameListing* names);

// The printer names: the queues', else the plain listing's.
std::variant<std::vector<std::string>, PrinterError> collect_printer_names(const PlatformServices& platform,
                                                                           std::ostream& log);

// The printer records: the queues', else one per plain name; the error is
// the text of a kQueueNames failure.
Result<std::vector<PrinterDetails>> list_printer_details(const PlatformServices& platform, std::ostream& log);

}  // namespace vorpin
