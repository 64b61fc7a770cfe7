// The platform services command bodies reach through the command
// environment. The program and the invoker fill them with the Linux
// implementations (app/linux_platform.h); tests fill them with fakes.
#pragma once

namespace vorpin {

class FontCatalog;
class UrlOpener;
class Spooler;
class PagePrinters;
class QueueListing;
class QueueNameListing;

struct PlatformServices {
  FontCatalog* fonts = nullptr;
  UrlOpener* opener = nullptr;
  Spooler* spooler = nullptr;                   // print queues and raw jobs (platform/spooler.h)
  PagePrinters* page_printers = nullptr;        // pages of pictures, the driver road (platform/page_printer.h)
  QueueListing* queues = nullptr;               // the scheduler's queues with their facts (platform/queue_listing.h)
  QueueNameListing* queue_names = nullptr;      // the scheduler's plain list of queue names (platform/queue_names.h)
};

}  // namespace vorpin
