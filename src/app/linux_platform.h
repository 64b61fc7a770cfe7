// The composition root: the Linux implementations of the platform services,
// owned in one place.
#pragma once

#include "platform/cups/cairo_page_printer.h"
#include "platform/cups/queue_listing_cups.h"
#include "platform/cups/queue_names_cups.h"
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
  CupsQueueListing queues_;
  CupsQueueNameListing queue_names_;
  PlatformServices services_;
};

}  // namespace vorpin
