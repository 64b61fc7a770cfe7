// The texts of printer discovery and of the class listing.
#include "printers/printer_texts.h"

#include <ostream>

#include "base/ascii.h"
#include "commands/json_args.h"

namespace vorpin {

namespace {

// What the text of a failed call of the first source says.
constexpr uint32_t kUnreachableCode = 0x800706BA;
constexpr uint32_t kRefusedCode = 0x80041001;

// What the text of a failed name listing says.
constexpr uint32_t kNamesUnreachableCode = 1722;
constexpr uint32_t kNamesDeniedCode = 5;

std::string call_failed(uint32_t code) { return "HRESULT Call failed with: 0x" + hex_upper(code); }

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
      return failure.cause.empty() ? call_failed(kUnreachableCode) : failure.cause;
    case QueueFailureKind::kRefused:
      return call_failed(kRefusedCode);
    case QueueFailureKind::kWrongType: {
      const FactText fact = fact_text(failure.fact);
      return "property `" + std::string(fact.property) + "`: invalid type: " + describe(failure.found) +
             ", expected " + std::string(fact.expected);
    }
  }
  return call_failed(kUnreachableCode);
}

// The code the text gives for each kind.
std::string name_listing_failure_text(const NameListingFailure& failure) {
  uint32_t code = kNamesUnreachableCode;
  if (failure.kind == NameListingFailureKind::kDenied) code = kNamesDeniedCode;
  if (failure.kind == NameListingFailureKind::kRefused) code = failure.scheduler_status;
  return "EnumPrinters first call failed, code: " + std::to_string(code);
}

// The kind's prefix, then the text.
std::string printer_error_text(const PrinterError& error) {
  switch (error.kind) {
    case PrinterErrorKind::kQueues:
      return "WMI Error: " + error.text;
    case PrinterErrorKind::kQueueNames:
      return "WinAPI Error: " + error.text;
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
