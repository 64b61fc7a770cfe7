// The printer query layer: initialise the calling thread, connect to a
// namespace, run a query and read the result objects by property name.
//
// Failures carry the layer's text. A failed call of the layer is written
//   HRESULT Call failed with: 0x80041010
// with the result code in upper-case hex (query_failure_text). Codes the
// layers use:
//   0x800706BA  the scheduler cannot be reached (or was lost mid-query)
//   0x80041001  the scheduler refused the request
//   0x8004100E  no such namespace
//   0x80041010  no such class
//   0x80041017  a query the layer cannot run (an unknown property)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/ascii.h"
#include "base/result.h"

namespace vorpin {

namespace query_code {
inline constexpr uint32_t kServerUnavailable = 0x800706BA;
inline constexpr uint32_t kFailed = 0x80041001;
inline constexpr uint32_t kInvalidNamespace = 0x8004100E;
inline constexpr uint32_t kInvalidClass = 0x80041010;
inline constexpr uint32_t kInvalidQuery = 0x80041017;
}  // namespace query_code

// "HRESULT Call failed with: 0x" and the code in upper-case hex without
// leading zeros.
inline std::string query_failure_text(uint32_t code) {
  return "HRESULT Call failed with: 0x" + hex_upper(code);
}

// The namespace the printer classes live in.
inline constexpr std::string_view kCimv2Namespace = "ROOT\\CIMV2";

// The class of the printers and the class listing.
inline constexpr std::string_view kPrinterClass = "Win32_Printer";
inline constexpr std::string_view kMetaClass = "meta_class";

// What one query asks for: a class and the properties wanted (names
// compared without ASCII case); every property of the class when
// `properties` is empty.
struct QueryRequest {
  std::string class_name;
  std::vector<std::string> properties;
};

// One property value as the layer delivers it: null, a boolean, an integer
// (any width, signed), a real number or a string.
using QueryValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

struct QueryProperty {
  std::string name;
  QueryValue value;
};

// One result object: its properties in the class's order.
struct QueryObject {
  std::vector<QueryProperty> properties;

  // The property of that name (ASCII letters compared without case, as WMI
  // names are); null when the object has no such property.
  const QueryValue* find(std::string_view name) const {
    for (const auto& p : properties) {
      if (equals_ascii_nocase(p.name, name)) return &p.value;
    }
    return nullptr;
  }
};

// The objects of one query, read in order. Destroying it releases the
// enumeration.
class QueryResults {
 public:
  virtual ~QueryResults() = default;
  QueryResults() = default;
  QueryResults(const QueryResults&) = delete;
  QueryResults& operator=(const QueryResults&) = delete;

  // The next object, nullopt after the last, or the failure that ends the
  // enumeration.
  virtual Result<std::optional<QueryObject>> next() = 0;
};

// A connection to one namespace. Destroying it releases the connection.
class PrinterQueryConnection {
 public:
  virtual ~PrinterQueryConnection() = default;
  PrinterQueryConnection() = default;
  PrinterQueryConnection(const PrinterQueryConnection&) = delete;
  PrinterQueryConnection& operator=(const PrinterQueryConnection&) = delete;

  // Runs a query. A class the layer does not serve, or a property its class
  // lacks, fails the query.
  virtual Result<std::unique_ptr<QueryResults>> query(const QueryRequest& request) = 0;
};

// The layer's entry. Calls from several threads may overlap; each
// connection belongs to its caller.
class PrinterQuery {
 public:
  virtual ~PrinterQuery() = default;

  // Prepares the calling thread for queries, the process's call security
  // included; security set before counts as success.
  virtual Status initialize() = 0;
  // Prepares the calling thread alone, without the security set-up: the
  // fallback when initialize() fails.
  virtual Status prepare_thread() = 0;
  // Connects to a namespace such as ROOT\CIMV2.
  virtual Result<std::unique_ptr<PrinterQueryConnection>> connect(std::string_view namespace_path) = 0;
};

}  // namespace vorpin
