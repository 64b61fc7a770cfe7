// Printing pages of pictures on a queue: the page as the queue lays it out
// for a page setup (resolution, paper, printable area), and one document of
// pages onto which pictures are drawn.
//
// Every call returns its result or a PrintFailure (platform/print_failure.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/job_wait.h"
#include "platform/print_failure.h"
#include "platform/spooler.h"

namespace vorpin {

// A picture in device order: rows top to bottom, 4 bytes a pixel in the
// order blue, green, red and a fourth byte the device ignores.
struct DeviceBitmap {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// A rectangle in device pixels; the origin is the printable area's top-left.
struct DeviceRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The page in device pixels. 0 where the queue tells nothing.
struct PageGeometry {
  int32_t dpi_x = 0;  // dots per inch across
  int32_t dpi_y = 0;  // dots per inch down
  int32_t printable_width = 0;
  int32_t printable_height = 0;
  int32_t paper_width = 0;     // the whole paper
  int32_t paper_height = 0;
  int32_t printable_left = 0;  // the printable area's corner from the paper's
  int32_t printable_top = 0;
};

// One document of pages. Destroying a document that was not finished
// withdraws it: nothing of it is printed.
class PageDocument {
 public:
  virtual ~PageDocument() = default;
  PageDocument() = default;
  PageDocument(const PageDocument&) = delete;
  PageDocument& operator=(const PageDocument&) = delete;

  [[nodiscard]] virtual PrintStatus start_page() = 0;
  // Draws the whole picture into `dest`, scaled to fit it; what lies off
  // the paper is lost.
  [[nodiscard]] virtual PrintStatus draw_picture(const DeviceRect& dest, const DeviceBitmap& picture) = 0;
  [[nodiscard]] virtual PrintStatus end_page() = 0;
  // Ends the document and hands it to the queue, one job a copy; jobs left
  // waiting there (a paused or stopped queue, a printer not reached) say
  // why and how many.
  [[nodiscard]] virtual PrintResult<JobWait> finish() = 0;
};

// A queue ready to print pages with one page setup.
class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  PagePrinter() = default;
  PagePrinter(const PagePrinter&) = delete;
  PagePrinter& operator=(const PagePrinter&) = delete;

  virtual PageGeometry geometry() const = 0;
  // Starts a document named `title`, drawn once and printed `copies` times.
  [[nodiscard]] virtual PrintResult<std::unique_ptr<PageDocument>> start_document(const std::string& title,
                                                                                  int copies) = 0;
};

class PagePrinters {
 public:
  virtual ~PagePrinters() = default;

  // The queue of that name, laid out for `setup`.
  [[nodiscard]] virtual PrintResult<std::unique_ptr<PagePrinter>> open_page_printer(std::string_view queue,
                                                                                    const PageSetup& setup) = 0;
};

}  // namespace vorpin
