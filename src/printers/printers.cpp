// Printer discovery, the printer record and the printer commands.
#include "printers/printers.h"

#include <iostream>
#include <limits>
#include <memory>
#include <type_traits>

#include "commands/commands.h"
#include "platform/spooler.h"
#include "platform/printer_enum.h"
#include "printers/printer_kinds.h"
#include "base/unicode_text.h"

namespace vorpin {

namespace {

// The printer properties of a row, asked for by name first; every
// property when that fails.
QueryRequest narrow_printer_query() {
  return {std::string(kPrinterClass),
          {"Name", "DriverName", "PortName", "Default", "PrinterStatus", "Shared", "Local", "Network"}};
}
QueryRequest wide_printer_query() { return {std::string(kPrinterClass), {}}; }
QueryRequest class_query() { return {std::string(kMetaClass), {}}; }

constexpr const char* kUnknown = "Unknown";

// Texts of a missing service (a build or a test without that layer).
constexpr const char* kNoPrinterQuery = "no WMI layer is available";
constexpr const char* kNoSpooler = "no print spooler is available";

// How a refused value is named in a row's failure text: as an argument's
// value is named.
std::string describe_value(const QueryValue& value) {
  return describe_found(std::visit(
      [](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
          return json(nullptr);
        } else {
          return json(v);
        }
      },
      value));
}

// "property `Name`: invalid type: integer `5`, expected a string"; a value of
// the right type but out of range is an invalid value.
Error refused(std::string_view property, const QueryValue& value, std::string_view expected, bool out_of_range = false) {
  return Error{"property `" + std::string(property) + "`: invalid " + (out_of_range ? "value: " : "type: ") +
               describe_value(value) + ", expected " + std::string(expected)};
}

// A text property: a string, or none when absent or null.
Status read_text(const QueryObject& object, std::string_view property, std::optional<std::string>& out) {
  const QueryValue* v = object.find(property);
  if (v == nullptr || std::holds_alternative<std::monostate>(*v)) return ok_status();
  if (const auto* s = std::get_if<std::string>(v)) {
    out = *s;
    return ok_status();
  }
  return refused(property, *v, "a string");
}

// A boolean property.
Status read_boolean(const QueryObject& object, std::string_view property, std::optional<bool>& out) {
  const QueryValue* v = object.find(property);
  if (v == nullptr || std::holds_alternative<std::monostate>(*v)) return ok_status();
  if (const auto* b = std::get_if<bool>(v)) {
    out = *b;
    return ok_status();
  }
  return refused(property, *v, "a boolean");
}

// An unsigned 32-bit property: any integer from 0 to 4294967295.
Status read_u32(const QueryObject& object, std::string_view property, std::optional<uint32_t>& out) {
  const QueryValue* v = object.find(property);
  if (v == nullptr || std::holds_alternative<std::monostate>(*v)) return ok_status();
  if (const auto* i = std::get_if<int64_t>(v); i && *i >= 0 && *i <= std::numeric_limits<uint32_t>::max()) {
    out = static_cast<uint32_t>(*i);
    return ok_status();
  }
  return refused(property, *v, "an unsigned 32-bit integer", std::holds_alternative<int64_t>(*v));
}

// Runs one query and reads every object with `read`; the first failure of
// the query, the enumeration or a row is the result. The result set is
// released before this returns.
template <class Row>
Result<std::vector<Row>> query_rows(PrinterQueryConnection& connection, const QueryRequest& request,
                                    Result<Row> (*read)(const QueryObject&)) {
  auto set = connection.query(request);
  if (!set) return Error{set.error()};
  std::vector<Row> rows;
  for (;;) {
    auto object = set.value()->next();
    if (!object) return Error{object.error()};
    if (!object.value()) break;
    auto row = read(*object.value());
    if (!row) return Error{row.error()};
    rows.push_back(std::move(row).value());
  }
  return rows;
}

// Writes one diagnostic line with a single write.
void log_line(std::ostream& log, std::string_view text) {
  std::string line(text);
  line += '\n';
  log << line << std::flush;
}

// The record of a spooler name: nothing but the name is known.
PrinterDetails details_from_spooler(std::string name) {
  PrinterDetails d;
  d.name = std::move(name);
  d.driver_name = kUnknown;
  d.port_name = kUnknown;
  return d;
}

// The optional as a JSON value, none as null.
template <class T>
ordered_json or_null(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

}  // namespace

// Properties in the order of the row's declaration.
Result<WmiPrinterRow> read_printer_row(const QueryObject& object) {
  WmiPrinterRow row;
  for (Status s : {read_text(object, "Name", row.name), read_text(object, "DriverName", row.driver_name),
                   read_text(object, "PortName", row.port_name), read_boolean(object, "Default", row.is_default),
                   read_u32(object, "PrinterStatus", row.printer_status), read_boolean(object, "Shared", row.shared),
                   read_boolean(object, "Local", row.local), read_boolean(object, "Network", row.network)}) {
    if (!s) return Error{s.error()};
  }
  return row;
}

// The class row's one property.
Result<WmiClassRow> read_class_row(const QueryObject& object) {
  WmiClassRow row;
  Status s = read_text(object, "Name", row.name);
  if (!s) return Error{s.error()};
  return row;
}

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

// The status texts of the printer class.
std::optional<std::string> printer_status_text(std::optional<uint32_t> status) {
  static constexpr const char* kTexts[] = {"Other",  "Unknown",          "Idle",   "Printing",
                                           "Warmup", "Stopped Printing", "Offline"};
  if (!status || *status < 1 || *status > 7) return std::nullopt;
  return std::string(kTexts[*status - 1]);
}

// A blank name drops the row; the record keeps the name as delivered.
std::optional<PrinterDetails> printer_details_from_wmi(const WmiPrinterRow& row) {
  if (!row.name || trim_white_space(*row.name).empty()) return std::nullopt;
  PrinterDetails d;
  d.name = *row.name;
  d.driver_name = row.driver_name.value_or(kUnknown);
  d.port_name = row.port_name.value_or(kUnknown);
  d.printer_type = classify_printer(d.name, d.driver_name);
  d.is_default = row.is_default.value_or(false);
  d.status = printer_status_text(row.printer_status);
  d.shared = row.shared;
  d.local = row.local;
  d.network = row.network;
  return d;
}

// The kind's prefix, then the text.
std::string printer_error_text(const PrinterError& error) {
  switch (error.kind) {
    case PrinterErrorKind::kUnsupportedOs:
      return "Unsupported OS: " + error.text;
    case PrinterErrorKind::kWmi:
      return "WMI Error: " + error.text;
    case PrinterErrorKind::kWinApi:
      return "WinAPI Error: " + error.text;
  }
  return error.text;
}

// Initialise (falling back to the apartment alone), connect, then the
// narrow query and, if it or one of its rows fails, the wide one on the same
// connection. The connection is released on every way out.
Result<std::vector<PrinterDetails>> wmi_query_printers(PrinterQuery* printer_query) {
  if (printer_query == nullptr) return Error{kNoPrinterQuery};
  if (Status init = printer_query->initialize(); !init) {
    (void)printer_query->prepare_thread();  // the query goes on whatever this gives
  }
  auto connection = printer_query->connect(kCimv2Namespace);
  if (!connection) return Error{connection.error()};

  auto rows = query_rows<WmiPrinterRow>(*connection.value(), narrow_printer_query(), read_printer_row);
  if (!rows) rows = query_rows<WmiPrinterRow>(*connection.value(), wide_printer_query(), read_printer_row);
  if (!rows) return Error{rows.error()};

  std::vector<PrinterDetails> printers;
  for (const WmiPrinterRow& row : rows.value()) {
    if (auto details = printer_details_from_wmi(row)) printers.push_back(std::move(*details));
  }
  return printers;
}

// The spooler's two calls: the room needed, then the records. Names that
// are not UTF-8 are repaired; records without a name are skipped.
Result<std::vector<std::string>> enum_printer_names(PrinterEnumerator* spooler) {
  if (spooler == nullptr) return Error{kNoSpooler};
  uint32_t needed = 0;
  uint32_t code = 0;
  if (spooler->size_listing(needed, code)) return std::vector<std::string>{};
  if (code != printer_enum_error::kInsufficientBuffer) {
    return Error{"EnumPrinters first call failed, code: " + std::to_string(code)};
  }
  if (needed == 0) return std::vector<std::string>{};

  std::vector<SpoolerPrinterRecord> records;
  code = 0;
  if (!spooler->fill_listing(needed, records, code)) {
    return Error{"EnumPrinters second call failed, code: " + std::to_string(code)};
  }
  std::vector<std::string> names;
  for (const SpoolerPrinterRecord& record : records) {
    if (record.name) names.push_back(utf8_lossy(*record.name));
  }
  return names;
}

// When both sources fail, the WMI text is the answer and the spooler's is
// only logged.
std::variant<std::vector<std::string>, PrinterError> collect_printer_names(const PlatformServices& platform,
                                                                           std::ostream& log) {
  auto printers = wmi_query_printers(platform.printer_query);
  if (printers) {
    std::vector<std::string> names;
    names.reserve(printers.value().size());
    for (PrinterDetails& p : printers.value()) names.push_back(std::move(p.name));
    return names;
  }
  log_line(log, "Failed to get printers via WMI: " + printers.error());
  auto names = enum_printer_names(platform.printer_list);
  if (names) return std::move(names).value();
  log_line(log, "Failed to get printers via WinAPI: " + names.error());
  return PrinterError{PrinterErrorKind::kWmi, printers.error()};
}

// When both sources fail, the spooler's text is the answer and the WMI text
// is only logged.
Result<std::vector<PrinterDetails>> list_printer_details(const PlatformServices& platform, std::ostream& log) {
  auto printers = wmi_query_printers(platform.printer_query);
  if (printers) return printers;
  log_line(log, "Failed to get printers: " + printers.error());
  auto names = enum_printer_names(platform.printer_list);
  if (!names) {
    log_line(log, "Failed to get printers via WinAPI: " + names.error());
    return Error{printer_error_text(PrinterError{PrinterErrorKind::kWinApi, names.error()})};
  }
  std::vector<PrinterDetails> records;
  records.reserve(names.value().size());
  for (std::string& name : names.value()) records.push_back(details_from_spooler(std::move(name)));
  return records;
}

// The discovered names unchanged, or the listing's error text.
Result<std::vector<std::string>> list_printer_names(const PlatformServices& platform, std::ostream& log) {
  auto names = collect_printer_names(platform, log);
  if (auto* error = std::get_if<PrinterError>(&names)) return Error{printer_error_text(*error)};
  return std::get<std::vector<std::string>>(std::move(names));
}

// Discovery first, so that its failure wins over any filter value.
Result<std::vector<std::string>> filter_printer_names(const PlatformServices& platform,
                                                      std::string_view printer_type, std::ostream& log) {
  auto names = list_printer_names(platform, log);
  if (!names) return names;
  const auto keywords = filter_keywords(printer_type);
  if (!keywords) return names;
  std::vector<std::string> kept;
  for (std::string& name : names.value()) {
    if (name_passes_filter(name, *keywords)) kept.push_back(std::move(name));
  }
  return kept;
}

// The queue is open only for the one reading; it is closed before the
// value is looked at.
std::optional<int32_t> query_printer_dpi(const PlatformServices& platform, std::string_view printer_name) {
  const std::string_view name = trim_white_space(printer_name);
  if (name.empty() || platform.spooler == nullptr) return std::nullopt;
  int32_t dpi = 0;
  {
    auto queue = platform.spooler->open_queue(name);
    if (!queue) return std::nullopt;
    auto resolution = queue.value()->resolution();
    if (!resolution) return std::nullopt;
    dpi = resolution.value().x;
  }
  if (dpi > 0) return dpi;
  return std::nullopt;
}

// Every class object is read before a class is written; a failure ends the
// listing with the layer's text, the lines already written staying.
Status debug_list_wmi_classes(PrinterQuery* printer_query, std::ostream& out) {
  log_line(out, "Debug: listing available WMI classes...");
  if (printer_query == nullptr) return Error{kNoPrinterQuery};
  if (Status init = printer_query->initialize(); !init) return init;
  auto connection = printer_query->connect(kCimv2Namespace);
  if (!connection) return Error{connection.error()};
  auto rows = query_rows<WmiClassRow>(*connection.value(), class_query(), read_class_row);
  if (!rows) return Error{rows.error()};
  for (const WmiClassRow& row : rows.value()) {
    if (row.name && row.name->find("Print") != std::string::npos) {
      log_line(out, "Found printing-related WMI class: " + *row.name);
    }
  }
  return ok_status();
}

// --- Command bodies ----------------------------------------------------------------

// The names as a JSON array.
Result<ordered_json> list_printers(CommandEnv& env) {
  auto names = list_printer_names(env.platform, std::cerr);
  if (!names) return Error{names.error()};
  return ordered_json(names.value());
}

// The kept names as a JSON array.
Result<ordered_json> filter_printers(CommandEnv& env, const std::string& printer_type) {
  auto names = filter_printer_names(env.platform, printer_type, std::cerr);
  if (!names) return Error{names.error()};
  return ordered_json(names.value());
}

// The resolution as a JSON integer, or null.
Result<ordered_json> get_printer_dpi(CommandEnv& env, const std::string& printer_name) {
  auto dpi = query_printer_dpi(env.platform, printer_name);
  return dpi ? ordered_json(*dpi) : ordered_json(nullptr);
}

// The records as a JSON array of objects, members in the record's order.
Result<ordered_json> get_printer_details_command(CommandEnv& env) {
  auto printers = list_printer_details(env.platform, std::cerr);
  if (!printers) return Error{printers.error()};
  ordered_json list = ordered_json::array();
  for (const PrinterDetails& p : printers.value()) list.push_back(printer_details_json(p));
  return list;
}

}  // namespace vorpin
