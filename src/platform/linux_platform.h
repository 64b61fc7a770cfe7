// The Linux implementations of the platform services, owned in one place.
#pragma once

#include "platform/fontconfig/fontconfig_catalog.h"
#include "platform/cups/cairo_device_context.h"
#include "platform/gio/gio_opener.h"
#include "platform/cups/queue_names_cups.h"
#include "platform/services.h"
#include "platform/cups/spooler_cups.h"
#include "platform/cups/queue_listing_cups.h"
#include "printing/system_print.h"
#include "printing/protocol/raw_job.h"

namespace vorpin {

// Owns each service as a member and lends them out through one table of pointers, which the
// constructor fills; pointers taken from it are good only while this object lives.
class LinuxPlatform {
 public:
  LinuxPlatform();
  ~LinuxPlatform();
  // A copied services_ would still point at the members of the object it came from.
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  PlatformServices& services() { return services_; }

 private:
  FontconfigCatalog fonts_;
  GioOpener opener_;
  CupsSpooler spooler_;
  CairoDeviceContextFactory device_contexts_;
  // This and driver_printer_ must stay below spooler_ and device_contexts_, since members are
  // constructed in declaration order.
  SpoolerRawJobSender raw_jobs_{spooler_};
  SpoolerDriverPrinter driver_printer_{spooler_, device_contexts_};
  CupsQueueListing queues_;
  CupsQueueNameListing queue_names_;
  PlatformServices services_;
};

}  // namespace vorpin
