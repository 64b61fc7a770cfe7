// The platform services command bodies reach through the command
// environment. The program and the invoker fill them with the Linux
// implementations (app/linux_platform.h); tests fill them with fakes.
#pragma once

namespace vorpin {

class FontCatalog;
class UrlOpener;
class Spooler;
class PagePrinters;
class PrinterQuery;
class PrinterEnumerator;

struct PlatformServices {
  FontCatalog* fonts = nullptr;
  UrlOpener* opener = nullptr;
  Spooler* spooler = nullptr;                   // print queues and raw jobs (platform/spooler.h)
  PagePrinters* page_printers = nullptr;        // pages of pictures, the driver road (platform/page_printer.h)
  PrinterQuery* printer_query = nullptr;
  PrinterEnumerator* printer_list = nullptr;    // the spooler's printer listing (platform/printer_enum.h)
};

}  // namespace vorpin
