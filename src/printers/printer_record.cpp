// The printer record and its JSON form.
#include "printers/printer_record.h"

#include "base/unicode_text.h"
#include "printers/printer_kinds.h"

namespace vorpin {

namespace {

// What the record says of a fact nobody gave.
constexpr const char* kUnknown = "Unknown";

// The optional as a JSON value, none as null.
template <class T>
ordered_json or_null(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

}  // namespace

// Members in the record's order.
ordered_json printer_details_json(const PrinterDetails& d) {
  ordered_json j = ordered_json::object();
  j["name"] = d.name;
  j["driver_name"] = d.driver_name;
  j["port_name"] = d.port_name;
  j["printer_type"] = or_null(d.printer_type);
  j["is_default"] = d.is_default;
  j["status"] = or_null(d.status);
  j["shared"] = or_null(d.shared);
  j["local"] = or_null(d.local);
  j["network"] = or_null(d.network);
  return j;
}

// The texts of the record's wire form.
std::optional<std::string> printer_status_text(std::optional<QueueStatus> status) {
  if (!status) return std::nullopt;
  switch (*status) {
    case QueueStatus::kIdle:
      return "Idle";
    case QueueStatus::kPrinting:
      return "Printing";
    case QueueStatus::kStopped:
      return "Stopped Printing";
    case QueueStatus::kOffline:
      return "Offline";
    case QueueStatus::kUnknown:
      return "Unknown";
  }
  return std::nullopt;
}

// A blank name drops the queue; the record keeps the name as delivered.
std::optional<PrinterDetails> printer_details_from_queue(const QueueFacts& queue) {
  if (!queue.name || trim_white_space(*queue.name).empty()) return std::nullopt;
  PrinterDetails d;
  d.name = *queue.name;
  d.driver_name = queue.driver_name.value_or(kUnknown);
  d.port_name = queue.port.value_or(kUnknown);
  d.printer_type = classify_printer(d.name, d.driver_name);
  d.is_default = queue.is_default.value_or(false);
  d.status = printer_status_text(queue.status);
  d.shared = queue.shared;
  d.network = queue.network;
  if (queue.network) d.local = !*queue.network;
  return d;
}

// The name is all the fallback knows; it is not classified.
PrinterDetails printer_details_from_name(std::string name) {
  PrinterDetails d;
  d.name = std::move(name);
  d.driver_name = kUnknown;
  d.port_name = kUnknown;
  return d;
}

}  // namespace vorpin
