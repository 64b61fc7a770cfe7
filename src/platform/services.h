// The platform services command bodies reach through the command
// environment. The program and the invoker fill them with the Linux
// implementations; tests fill them with fakes.
#pragma once

namespace vorpin {

class FontCatalog;
class UrlOpener;
class Spooler;
class DeviceContextFactory;
class WmiConnector;
class RawJobSender;
class DriverPrinter;

struct PlatformServices {
  FontCatalog* fonts = nullptr;
  UrlOpener* opener = nullptr;
  Spooler* spooler = nullptr;
  DeviceContextFactory* gdi = nullptr;
  WmiConnector* wmi = nullptr;
  RawJobSender* raw_jobs = nullptr;        // RAW label jobs (platform/raw_job_sender.h)
  DriverPrinter* driver_printer = nullptr;  // driver raster prints (platform/driver_printer.h)
};

}  // namespace vorpin
