// Pages on cairo and CUPS: the queue's resolution and printable area, each
// document drawn by cairo into a PDF of the paper's size, handed to the
// queue as one CUPS job a copy.
#pragma once

#include <chrono>

#include "platform/cups/cups_client.h"
#include "platform/cups/spooler_cups.h"
#include "platform/page_printer.h"

namespace vorpin {

class CairoPagePrinters final : public PagePrinters {
 public:
  // `timeout` bounds the connect and each call on the scheduler; `job_watch`
  // the watch of a print's jobs, from the page printer's opening.
  explicit CairoPagePrinters(std::chrono::milliseconds timeout = cups::kPrintTimeout,
                             std::chrono::milliseconds job_watch = kJobWatch)
      : timeout_(timeout), job_watch_(job_watch) {}

  PrintResult<std::unique_ptr<PagePrinter>> open_page_printer(std::string_view queue, const PageSetup& setup) override;

 private:
  std::chrono::milliseconds timeout_;
  std::chrono::milliseconds job_watch_;
};

}  // namespace vorpin
