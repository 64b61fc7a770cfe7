// The spooler's own listing of the printers it knows, by name: the fallback
// of printer discovery. The listing is asked for in two calls, the first
// for the room it needs, the second with that room, each enumerating anew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorpin {

namespace printer_enum_error {
inline constexpr uint32_t kInsufficientBuffer = 122;  // the listing needs more room than given
inline constexpr uint32_t kServerUnavailable = 1722;  // the scheduler cannot be reached
}  // namespace printer_enum_error

// One printer of the listing: its name as the spooler holds it (bytes, not
// checked to be UTF-8), or none.
struct SpoolerPrinterRecord {
  std::optional<std::string> name;
};

class PrinterEnumerator {
 public:
  virtual ~PrinterEnumerator() = default;

  // First call, without room. True when there is nothing to list. Else
  // false with the code in `error`: kInsufficientBuffer with the room the
  // listing needs, in bytes, in `needed`, or the code of the failure.
  virtual bool size_listing(uint32_t& needed, uint32_t& error) = 0;

  // Second call, with `room` bytes: fills `records` in the spooler's order,
  // or false with the code in `error`.
  virtual bool fill_listing(uint32_t room, std::vector<SpoolerPrinterRecord>& records, uint32_t& error) = 0;
};

}  // namespace vorpin
