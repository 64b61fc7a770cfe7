// A WMI-style query layer: initialise the calling thread, connect to a
// namespace, run a WQL query and read the result objects by property name.
//
// Failures carry the layer's text. A failed call of the layer is written
//   HRESULT Call failed with: 0x80041010
// with the result code in upper-case hex (wmi_failure_text). Codes the
// layers use:
//   0x800706BA  the scheduler cannot be reached (or was lost mid-query)
//   0x80041001  the scheduler refused the request
//   0x8004100E  no such namespace
//   0x80041010  no such class
//   0x80041017  a query the layer cannot run (syntax, unknown property)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"

namespace vorpin {

namespace wmi_code {
inline constexpr uint32_t kServerUnavailable = 0x800706BA;
inline constexpr uint32_t kFailed = 0x80041001;
inline constexpr uint32_t kInvalidNamespace = 0x8004100E;
inline constexpr uint32_t kInvalidClass = 0x80041010;
inline constexpr uint32_t kInvalidQuery = 0x80041017;
}  // namespace wmi_code

// "HRESULT Call failed with: 0x" and the code in upper-case hex without
// leading zeros.
inline std::string wmi_failure_text(uint32_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[code & 0xF]);
    code >>= 4;
  } while (code != 0);
  return "HRESULT Call failed with: 0x" + hex;
}

// The namespace the printer classes live in.
inline constexpr std::string_view kCimv2Namespace = "ROOT\\CIMV2";

// One property value as the layer delivers it: null, a boolean, an integer
// (any width, signed), a real number or a string.
using WmiValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

struct WmiProperty {
  std::string name;
  WmiValue value;
};

// One result object: its properties in the class's order.
struct WmiObject {
  std::vector<WmiProperty> properties;

  // The property of that name (ASCII letters compared without case, as WMI
  // names are); null when the object has no such property.
  const WmiValue* find(std::string_view name) const {
    for (const auto& p : properties) {
      if (p.name.size() != name.size()) continue;
      bool same = true;
      for (size_t i = 0; i < name.size() && same; ++i) same = ascii_lower(p.name[i]) == ascii_lower(name[i]);
      if (same) return &p.value;
    }
    return nullptr;
  }

 private:
  static char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
};

// The objects of one query, read in order. Destroying it releases the
// enumeration.
class WmiResultSet {
 public:
  virtual ~WmiResultSet() = default;
  WmiResultSet() = default;
  WmiResultSet(const WmiResultSet&) = delete;
  WmiResultSet& operator=(const WmiResultSet&) = delete;

  // The next object, nullopt after the last, or the failure that ends the
  // enumeration.
  virtual Result<std::optional<WmiObject>> next() = 0;
};

// A connection to one namespace. Destroying it releases the connection.
class WmiConnection {
 public:
  virtual ~WmiConnection() = default;
  WmiConnection() = default;
  WmiConnection(const WmiConnection&) = delete;
  WmiConnection& operator=(const WmiConnection&) = delete;

  // Runs a WQL query ("SELECT * FROM Win32_Printer").
  virtual Result<std::unique_ptr<WmiResultSet>> query(std::string_view wql) = 0;
};

// The layer's entry. Calls from several threads may overlap; each
// connection belongs to its caller.
class WmiConnector {
 public:
  virtual ~WmiConnector() = default;

  // Prepares the calling thread for queries, the process's call security
  // included; security set before counts as success.
  virtual Status initialize() = 0;
  // Joins the calling thread to the query apartment alone, without the
  // security set-up: the fallback when initialize() fails.
  virtual Status join_apartment() = 0;
  // Connects to a namespace such as ROOT\CIMV2.
  virtual Result<std::unique_ptr<WmiConnection>> connect(std::string_view namespace_path) = 0;
};

}  // namespace vorpin
