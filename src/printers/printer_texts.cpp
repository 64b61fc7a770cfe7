// The texts of printer discovery and of the class listing.
#include "printers/printer_texts.h"

#include <ostream>

#include "base/ascii.h"
#include "commands/json_args.h"

namespace vorpin {

namespace {

constexpr std::string_view kUnreachable = "cannot reach the print scheduler";

// A fact as a refusal names it, and the type it takes.
struct FactText {
  std::string_view property;
  std::string_view expected;
};

FactText fact_text(QueueFact fact) {
  switch (fact) {
    case QueueFact::kName:
      return {"Name", "a string"};
    case QueueFact::kDriverName:
      return {"DriverName", "a string"};
    case QueueFact::kPort:
      return {"PortName", "a string"};
    case QueueFact::kStatus:
      return {"PrinterStatus", "an unsigned 32-bit integer"};
    case QueueFact::kShared:
      return {"Shared", "a boolean"};
  }
  return {"?", "?"};
}

// A refused value named as a refused argument's value is.
std::string describe(const FoundValue& value) {
  return describe_found(std::visit([](const auto& v) { return json(v); }, value));
}

}  // namespace

// The layer's cause where it has one.
std::string queue_failure_text(const QueueFailure& failure) {
  switch (failure.kind) {
    case QueueFailureKind::kUnreachable:
    case QueueFailureKind::kNoAnswer:
      return failure.cause.empty() ? std::string(kUnreachable) : failure.cause;
    case QueueFailureKind::kRefused:
      return "the print scheduler refused the printer listing";
    case QueueFailureKind::kWrongType: {
      const FactText fact = fact_text(failure.fact);
      return "property `" + std::string(fact.property) + "`: invalid type: " + describe(failure.found) +
             ", expected " + std::string(fact.expected);
    }
  }
  return std::string(kUnreachable);
}

// The layer's cause where it has one, else the kind in words.
std::string name_listing_failure_text(const NameListingFailure& failure) {
  if (!failure.cause.empty()) return failure.cause;
  switch (failure.kind) {
    case NameListingFailureKind::kUnreachable:
      return std::string(kUnreachable);
    case NameListingFailureKind::kDenied:
      return "the print scheduler refused access to its destinations";
    case NameListingFailureKind::kRefused:
      return "the print scheduler refused to list its destinations (IPP status 0x" +
             hex_upper(failure.scheduler_status) + ")";
  }
  return std::string(kUnreachable);
}

// The kind's prefix, then the text.
std::string printer_error_text(const PrinterError& error) {
  switch (error.kind) {
    case PrinterErrorKind::kQueues:
      return "CUPS Error: " + error.text;
    case PrinterErrorKind::kQueueNames:
      return "CUPS destinations Error: " + error.text;
  }
  return error.text;
}

// Lines of several threads must not interleave.
void write_line(std::ostream& out, std::string_view prefix, std::string_view text) {
  std::string line(prefix);
  line += text;
  line += '\n';
  out << line << std::flush;
}

}  // namespace vorpin
