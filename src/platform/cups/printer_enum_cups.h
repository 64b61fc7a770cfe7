// The spooler's printer listing on libcups: cupsGetDests2 over a bounded
// connection, one record per queue (instances of lpoptions are variants
// of a queue, not printers of their own, and are left out).
#pragma once

#include <chrono>

#include "platform/cups/cups_connect.h"
#include "platform/printer_enum.h"

namespace vorpin {

class CupsPrinterEnumerator final : public PrinterEnumerator {
 public:
  explicit CupsPrinterEnumerator(std::chrono::milliseconds timeout = cups::kListingTimeout) : timeout_(timeout) {}

  bool size_listing(uint32_t& needed, uint32_t& error) override;
  bool fill_listing(uint32_t room, std::vector<SpoolerPrinterRecord>& records, uint32_t& error) override;

 private:
  // The queue names, or false with the code of the failure.
  bool enumerate(std::vector<std::string>& names, uint32_t& error);

  std::chrono::milliseconds timeout_;
};

}  // namespace vorpin
