// Pages on cairo and CUPS: the queue's resolution and printable area, each
// document drawn by cairo into a PDF of the paper's size, streamed to the
// queue as one CUPS job.
#pragma once

#include <chrono>

#include "platform/cups/cups_client.h"
#include "platform/page_printer.h"

namespace vorpin {

class CairoPagePrinters final : public PagePrinters {
 public:
  // `timeout` bounds the connect and every wait on the scheduler.
  explicit CairoPagePrinters(std::chrono::milliseconds timeout = cups::kPrintTimeout) : timeout_(timeout) {}

  PrintResult<std::unique_ptr<PagePrinter>> open_page_printer(std::string_view queue, const PageSetup& setup) override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace vorpin
