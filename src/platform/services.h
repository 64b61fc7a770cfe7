// The platform services command bodies reach through the command
// environment. The program and the invoker fill them with the Linux
// implementations; tests fill them with fakes.
#pragma once

namespace vorpin {

class FontCatalog;
class UrlOpener;
class Spooler;
class DeviceContextFactory;
class PrinterQuery;
class RawJobSender;
class DriverPrinter;
class PrinterEnumerator;

struct PlatformServices {
  FontCatalog* fonts = nullptr;
  UrlOpener* opener = nullptr;
  Spooler* spooler = nullptr;
  DeviceContextFactory* device_contexts = nullptr;
  PrinterQuery* printer_query = nullptr;
  RawJobSender* raw_jobs = nullptr;            // RAW label jobs (platform/raw_job_sender.h)
  DriverPrinter* driver_printer = nullptr;      // driver raster prints (platform/driver_printer.h)
  PrinterEnumerator* printer_list = nullptr;    // the spooler's printer listing (platform/printer_enum.h)
};

}  // namespace vorpin
