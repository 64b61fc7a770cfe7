// The texts the user reads of printer discovery and of the class listing,
// made in one place: from the platform's failure records, the prefixes of
// a listing's error, the diagnostic lines and the listing's lines.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/queue_listing.h"
#include "platform/queue_names.h"

namespace vorpin {

// The text of a failure of the queue listing:
//   unreachable   the layer's cause ("cannot reach the print scheduler: ...",
//                 "the print scheduler did not answer within 5 s"),
//                 else "cannot reach the print scheduler"
//   refused       "the print scheduler refused the printer listing"
//   wrong type    "property `Name`: invalid type: integer `5`, expected a string"
std::string queue_failure_text(const QueueFailure& failure);

// The text of a failure of the plain name listing: the layer's cause, else
// "cannot reach the print scheduler", "the print scheduler refused access
// to its destinations" or "the print scheduler refused to list its
// destinations (IPP status 0x...)".
std::string name_listing_failure_text(const NameListingFailure& failure);

// Texts of a missing service (a build or a test without that layer).
inline constexpr std::string_view kNoQueueListing = "no printer listing is available";
inline constexpr std::string_view kNoQueueNameListing = "no print spooler is available";

// --- Failures of a listing ---------------------------------------------------------

// Which source's failure a listing answers.
enum class PrinterErrorKind { kQueues, kQueueNames };

struct PrinterError {
  PrinterErrorKind kind;
  std::string text;
};

// The kind's prefix followed by the text: "CUPS Error: ..." (the scheduler's
// printer listing), "CUPS destinations Error: ..." (its destination list).
std::string printer_error_text(const PrinterError& error);

// --- Diagnostic lines of discovery ---------------------------------------------------

// The queue listing failed, for the names ...
inline constexpr std::string_view kQueuesFailedForNames = "Failed to get printers via CUPS: ";
// ... and for the records.
inline constexpr std::string_view kQueuesFailedForDetails = "Failed to get printers: ";
// The plain name listing failed too.
inline constexpr std::string_view kQueueNamesFailed = "Failed to get printers via the CUPS destinations: ";

// --- Lines of the class listing -------------------------------------------------------

inline constexpr std::string_view kClassListingStart = "Debug: listing the print scheduler's printer classes...";
// The one kind of record discovery reads, as the listing names it.
inline constexpr std::string_view kPrinterClassLine = "Found printing-related CUPS class: Printer";

// Writes `prefix` and `text` as one line, in a single write.
void write_line(std::ostream& out, std::string_view prefix, std::string_view text = {});

}  // namespace vorpin
