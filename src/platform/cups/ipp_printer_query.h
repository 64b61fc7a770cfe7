// The printer query layer on the CUPS scheduler. A connection to
// ROOT\CIMV2 is a connection to the scheduler; the class Win32_Printer is
// read from CUPS-Get-Printers, one object per queue:
//   Name           printer-name
//   DriverName     printer-make-and-model
//   PortName       device-uri, without any user or password
//   Default        whether it is the user's default destination
//   PrinterStatus  printer-state: 3 idle, 4 printing, 6 stopped; 7 when a
//                  state reason says the device is offline
//   Shared         printer-is-shared
//   Network        a remote queue, or a device URI of a network scheme
//   Local          not Network
// A query naming properties asks the scheduler for their attributes alone;
// one naming none asks for all. The class listing (meta_class) holds the
// classes this layer serves.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cups/cups_connect.h"
#include "platform/printer_query.h"

namespace vorpin {

class IppPrinterQuery final : public PrinterQuery {
 public:
  explicit IppPrinterQuery(std::chrono::milliseconds timeout = cups::kListingTimeout) : timeout_(timeout) {}

  Status initialize() override;
  Status prepare_thread() override;
  Result<std::unique_ptr<PrinterQueryConnection>> connect(std::string_view namespace_path) override;

 private:
  std::chrono::milliseconds timeout_;
};

// The device URI with the user information of its authority removed:
// "smb://alice:secret@host/share" becomes "smb://host/share".
std::string device_uri_without_credentials(std::string_view uri);

// The Win32_Printer status code of a scheduler state (3, 4 or 5) and its
// state reasons.
uint32_t printer_status_code(int printer_state, const std::vector<std::string>& reasons);

// Whether a device URI's scheme reaches the printer over the network.
bool is_network_uri(std::string_view uri);

}  // namespace vorpin
