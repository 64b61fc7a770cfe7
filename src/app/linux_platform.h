// The composition root: the Linux implementations of the platform services,
// owned in one place.
#pragma once

#include "platform/cups/cairo_page_printer.h"
#include "platform/cups/ipp_printer_query.h"
#include "platform/cups/printer_enum_cups.h"
#include "platform/cups/spooler_cups.h"
#include "platform/fontconfig/fontconfig_catalog.h"
#include "platform/gio/gio_opener.h"
#include "platform/services.h"

namespace vorpin {

class LinuxPlatform {
 public:
  LinuxPlatform();
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  PlatformServices& services() { return services_; }

 private:
  FontconfigCatalog fonts_;
  GioOpener opener_;
  CupsSpooler spooler_;
  CairoPagePrinters page_printers_;
  IppPrinterQuery printer_query_;
  CupsPrinterEnumerator printer_list_;
  PlatformServices services_;
};

}  // namespace vorpin
