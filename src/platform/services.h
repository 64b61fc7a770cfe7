// The platform services command bodies reach through the command
// environment. The program and the invoker fill them with the Linux
// implementations; tests fill them with fakes.
#pragma once

namespace vorpin {

class FontCatalog;
class UrlOpener;
class Spooler;
class DeviceContextFactory;
class QueueListing;
class RawJobSender;
class DriverPrinter;
class QueueNameListing;

struct PlatformServices {
  FontCatalog* fonts = nullptr;
  UrlOpener* opener = nullptr;
  Spooler* spooler = nullptr;
  DeviceContextFactory* device_contexts = nullptr;
  QueueListing* queues = nullptr;              // the scheduler's queues with their facts (platform/queue_listing.h)
  RawJobSender* raw_jobs = nullptr;            // RAW label jobs (platform/raw_job_sender.h)
  DriverPrinter* driver_printer = nullptr;      // driver raster prints (platform/driver_printer.h)
  QueueNameListing* queue_names = nullptr;      // the scheduler's plain list of queue names (platform/queue_names.h)
};

}  // namespace vorpin
