// The entry of the system print road: checks and decodes the request, turns
// the picture when asked, and runs the driver raster print on the run
// time's blocking pool.
#pragma once

#include <string>
#include <string_view>

#include "platform/driver_printer.h"
#include "platform/device_context.h"
#include "platform/spooler.h"
#include "base/result.h"
#include "base/runtime.h"

namespace vorpin {

// A printer name with trailing NULs removed and Unicode white space trimmed
// at both ends.
std::string trim_printer_name(std::string_view name);

// Prints one copy (see platform/driver_printer.h for the order and texts).
Status print_image_system(Runtime& runtime, Spooler& spooler, DeviceContextFactory& device_contexts,
                          const DriverPrintRequest& request);

// The driver printer over a spooler and a device-context factory.
class SpoolerDriverPrinter final : public DriverPrinter {
 public:
  SpoolerDriverPrinter(Spooler& spooler, DeviceContextFactory& device_contexts)
      : spooler_(spooler), device_contexts_(device_contexts) {}
  Status print_image_system(Runtime& runtime, const DriverPrintRequest& request) override {
    return vorpin::print_image_system(runtime, spooler_, device_contexts_, request);
  }

 private:
  Spooler& spooler_;
  DeviceContextFactory& device_contexts_;
};

}  // namespace vorpin
