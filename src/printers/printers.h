// Printer discovery, the printer record and the operations behind the
// printer commands.
//
// Discovery asks the printer query layer for the Win32_Printer rows first and
// falls back to the spooler's own listing, which knows only names. Nothing
// is kept between calls. Diagnostics of discovery are single lines on the
// given log stream (the command bodies pass the standard error).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/json_args.h"
#include "platform/services.h"
#include "platform/printer_query.h"
#include "base/result.h"

namespace vorpin {

class PrinterEnumerator;

// --- Rows of the query layer -------------------------------------------------

// One Win32_Printer row. Every property is optional.
struct WmiPrinterRow {
  std::optional<std::string> name;
  std::optional<std::string> driver_name;
  std::optional<std::string> port_name;
  std::optional<bool> is_default;
  std::optional<uint32_t> printer_status;
  std::optional<bool> shared;
  std::optional<bool> local;
  std::optional<bool> network;
};

// One row of the class listing.
struct WmiClassRow {
  std::optional<std::string> name;
};

// Reads the properties by name: absent or null gives none; a value of
// another type (or a status that is negative or above 32 bits) makes the
// row unreadable.
Result<WmiPrinterRow> read_printer_row(const QueryObject& object);
Result<WmiClassRow> read_class_row(const QueryObject& object);

// --- The printer record ----------------------------------------------------------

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

// "Idle" for 3 and so on; none for 0 and above 7.
std::optional<std::string> printer_status_text(std::optional<uint32_t> status);

// The record of a row; none when the row has no name or a blank one.
std::optional<PrinterDetails> printer_details_from_wmi(const WmiPrinterRow& row);

// --- Failures of a listing ---------------------------------------------------------

enum class PrinterErrorKind { kUnsupportedOs, kWmi, kWinApi };

struct PrinterError {
  PrinterErrorKind kind;
  std::string text;
};

// The kind's prefix followed by the text: "WMI Error: ...".
std::string printer_error_text(const PrinterError& error);

// --- Discovery -----------------------------------------------------------------------

// The records from the query layer in its order, or its failure text.
Result<std::vector<PrinterDetails>> wmi_query_printers(PrinterQuery* printer_query);

// The names from the spooler's listing in its order, or its failure text
// ("EnumPrinters first call failed, code: 1722").
Result<std::vector<std::string>> enum_printer_names(PrinterEnumerator* spooler);

// The printer names: the query layer's, else the spooler's.
std::variant<std::vector<std::string>, PrinterError> collect_printer_names(const PlatformServices& platform,
                                                                           std::ostream& log);

// The printer records: the query layer's, else one per spooler name; the
// error is the text of a WinApi failure.
Result<std::vector<PrinterDetails>> list_printer_details(const PlatformServices& platform, std::ostream& log);

// --- The operations of the printer commands ---------------------------------------------

Result<std::vector<std::string>> list_printer_names(const PlatformServices& platform, std::ostream& log);

// The names whose lower-cased form holds a keyword of the list that
// `printer_type` names; all names when it names none.
Result<std::vector<std::string>> filter_printer_names(const PlatformServices& platform,
                                                      std::string_view printer_type, std::ostream& log);

// The printer's dots per inch across, read from a device context; none for
// a blank name, a printer without a context, or a value below 1.
std::optional<int32_t> query_printer_dpi(const PlatformServices& platform, std::string_view printer_name);

// Writes the classes of ROOT\CIMV2 whose name holds "Print" to `out`.
Status debug_list_wmi_classes(PrinterQuery* printer_query, std::ostream& out);

}  // namespace vorpin
