// The printer record, its JSON form, and how each source of discovery
// fills it.
#pragma once

#include <optional>
#include <string>

#include "commands/json_args.h"
#include "platform/queue_listing.h"

namespace vorpin {

struct PrinterDetails {
  std::string name;
  std::string driver_name;
  std::string port_name;
  std::optional<std::string> printer_type;  // "receipt", "label", "office"
  bool is_default = false;
  std::optional<std::string> status;
  std::optional<bool> shared;
  std::optional<bool> local;
  std::optional<bool> network;
};

// The record as JSON: all nine members in declared order, none as null.
ordered_json printer_details_json(const PrinterDetails& details);

// "Idle", "Printing", "Stopped Printing", "Offline" or "Unknown"; none
// when the queue did not say.
std::optional<std::string> printer_status_text(std::optional<QueueStatus> status);

// The record of a queue, its kind told; none when the queue has no name or
// a blank one.
std::optional<PrinterDetails> printer_details_from_queue(const QueueFacts& queue);

// The record of a bare queue name: nothing but the name is known.
PrinterDetails printer_details_from_name(std::string name);

}  // namespace vorpin
