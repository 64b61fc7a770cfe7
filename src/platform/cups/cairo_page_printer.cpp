// Pages on cairo and CUPS.
//
// The device is a raster at the queue's resolution: a drawn picture is
// resampled (nearest pixel, as a raster device does) to its device size,
// clipped to the paper, and placed on the PDF page at one device
// pixel per 1/dpi inch. The PDF is drawn once, through cairo's stream
// surface into memory, and handed to the queue once a copy.
#include "platform/cups/cairo_page_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "platform/cups/cups_client.h"
#include "platform/cups/job_streams.h"
#include "platform/cups/job_watch.h"
#include "platform/cups/queue_facts.h"
#include "platform/cups/spooler_cups.h"

namespace vorpin {

namespace {

// The most device pixels one drawing may hold (512 MiB of RGB24).
constexpr int64_t kMaxDevicePixels = int64_t{1} << 27;

constexpr double kPointsPerHmm = 72.0 / 2540.0;  // hundredths of a mm to points

struct CairoDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// Hundredths of a mm as device pixels at a resolution.
int32_t to_dots(int64_t hundredths, int32_t dpi) {
  return static_cast<int32_t>(std::lround(static_cast<double>(hundredths) / 2540.0 * dpi));
}

// The paper as drawn, hundredths of a mm, and the margins the queue keeps on it.
struct Paper {
  int64_t width = 0, height = 0;
  cups::Margins margins;
};

// The paper of the page setup, else the queue's default media; turned for
// landscape.
Paper paper_of(const PageSetup& setup, const cups::QueueFacts& facts) {
  Paper paper;
  if (setup.paper_width_tenths > 0 && setup.paper_length_tenths > 0) {
    paper.width = int64_t{setup.paper_width_tenths} * 10;
    paper.height = int64_t{setup.paper_length_tenths} * 10;
  } else if (auto size = cups::media_size(facts.media_default)) {
    paper.width = size->first;
    paper.height = size->second;
  }
  if (setup.landscape) std::swap(paper.width, paper.height);
  return paper;
}

// The page in device pixels for a resolution, the paper and its printable
// area (hundredths of a mm).
PageGeometry page_geometry(int32_t dpi_x, int32_t dpi_y, const Paper& paper) {
  auto across = [dpi_x](int64_t hmm) { return dpi_x > 0 ? to_dots(hmm, dpi_x) : 0; };
  auto down = [dpi_y](int64_t hmm) { return dpi_y > 0 ? to_dots(hmm, dpi_y) : 0; };
  const int64_t printable_w = std::max<int64_t>(0, paper.width - paper.margins.left - paper.margins.right);
  const int64_t printable_h = std::max<int64_t>(0, paper.height - paper.margins.top - paper.margins.bottom);
  return PageGeometry{.dpi_x = dpi_x,
                      .dpi_y = dpi_y,
                      .printable_width = across(printable_w),
                      .printable_height = down(printable_h),
                      .paper_width = across(paper.width),
                      .paper_height = down(paper.height),
                      .printable_left = across(paper.margins.left),
                      .printable_top = down(paper.margins.top)};
}


// The queue's connection and destination, which its documents share.
struct QueueLink {
  cups::HttpPtr http;  // declared first: closed last
  cups::DestPtr dest;
  std::chrono::milliseconds timeout;
  std::chrono::steady_clock::time_point watch_until;  // the end of the watch of a print's jobs
};

// One document: a PDF cairo writes as the pages are drawn, handed to the
// queue when finished as one job a copy.
class CairoPageDocument final : public PageDocument {
 public:
  CairoPageDocument(QueueLink& queue, const cups::OptionList& options, std::string title, int copies,
                    const PageGeometry& page, const Paper& paper)
      : queue_(queue), options_(options), title_(std::move(title)), copies_(copies), page_(page), paper_(paper) {}

  // A document left open is withdrawn, not printed: nothing of it was sent.
  ~CairoPageDocument() override = default;

  // The PDF surface of the paper's size, written into the document.
  PrintStatus open_surface() {
    surface_.reset(cairo_pdf_surface_create_for_stream(&CairoPageDocument::on_write, this,
                                                       paper_.width * kPointsPerHmm, paper_.height * kPointsPerHmm));
    cr_.reset(cairo_create(surface_.get()));
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) return PrintFailure{PrintFailureKind::kOutOfMemory, "cairo: " + std::string(cairo_status_to_string(cairo_status(cr_.get())))};
    return print_ok();
  }

  PrintStatus start_page() override {
    if (!cr_ || page_open_) return PrintFailure{PrintFailureKind::kWrongState};
    page_open_ = true;
    return print_ok();
  }

  PrintStatus draw_picture(const DeviceRect& dest, const DeviceBitmap& picture) override {
    if (!page_open_) return PrintFailure{PrintFailureKind::kWrongState};
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || dest.width <= 0 || dest.height <= 0) {
      return PrintFailure{PrintFailureKind::kUnsupported};
    }
    // The part of the destination on the paper, device pixels from the
    // printable area's corner. What lies in the margins is drawn too: the
    // driver, not this layer, knows what its printer loses there (it may
    // print the page on a listed size near it, with other margins).
    const int64_t left = -int64_t{page_.printable_left};
    const int64_t top = -int64_t{page_.printable_top};
    const int64_t x0 = std::max<int64_t>(dest.x, left);
    const int64_t y0 = std::max<int64_t>(dest.y, top);
    const int64_t x1 = std::min<int64_t>(int64_t{dest.x} + dest.width, left + page_.paper_width);
    const int64_t y1 = std::min<int64_t>(int64_t{dest.y} + dest.height, top + page_.paper_height);
    if (x1 <= x0 || y1 <= y0) return print_ok();  // nothing of it lands on the page
    const int64_t w = x1 - x0, h = y1 - y0;
    if (w * h > kMaxDevicePixels) return PrintFailure{PrintFailureKind::kOutOfMemory};

    SurfacePtr raster(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h)));
    if (cairo_surface_status(raster.get()) != CAIRO_STATUS_SUCCESS) return drawing_failure(cairo_surface_status(raster.get()));
    resample(picture, dest, x0, y0, raster.get());

    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_translate(cr, paper_.margins.left * kPointsPerHmm, paper_.margins.top * kPointsPerHmm);
    cairo_scale(cr, 72.0 / page_.dpi_x, 72.0 / page_.dpi_y);
    cairo_set_source_surface(cr, raster.get(), static_cast<double>(x0), static_cast<double>(y0));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return drawing_failure(cairo_status(cr));
    return print_ok();
  }

  PrintStatus end_page() override {
    if (!page_open_) return PrintFailure{PrintFailureKind::kWrongState};
    page_open_ = false;
    cairo_show_page(cr_.get());
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) return drawing_failure(cairo_status(cr_.get()));
    return print_ok();
  }

  // Finishes the PDF, hands it to the queue as one job a copy on the
  // queue's connection, and watches the jobs.
  PrintResult<JobWait> finish() override {
    if (finished_) return PrintFailure{PrintFailureKind::kWrongState};
    finished_ = true;
    page_open_ = false;
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (surface_) {
      cr_.reset();
      cairo_surface_finish(surface_.get());
      status = cairo_surface_status(surface_.get());
      surface_.reset();
    }
    if (status != CAIRO_STATUS_SUCCESS) return drawing_failure(status);
    const cups::HandedJobs handed = cups::hand_jobs(queue_.http, *queue_.dest, title_, "application/pdf", options_,
                                                    document_, copies_, queue_.timeout);
    if (handed.failure) return *handed.failure;
    return cups::watch_jobs(queue_.http.get(), cups::printer_uri(*queue_.dest), handed.job_ids, queue_.watch_until);
  }

 private:
  // cairo's PDF output, kept as the document.
  static cairo_status_t on_write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CairoPageDocument*>(closure);
    try {
      self->document_.insert(self->document_.end(), data, data + length);
    } catch (const std::bad_alloc&) {
      return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // A drawing cairo could not make, with cairo's words.
  static PrintFailure drawing_failure(cairo_status_t status) {
    return PrintFailure{PrintFailureKind::kOutOfMemory, std::string("cairo: ") + cairo_status_to_string(status)};
  }

  // Fills the raster, whose top-left is device pixel (x0, y0), with the
  // picture stretched to `dest`: each device pixel takes the picture pixel
  // under its centre. The picture's fourth byte is not used.
  static void resample(const DeviceBitmap& picture, const DeviceRect& dest, int64_t x0, int64_t y0,
                       cairo_surface_t* raster) {
    cairo_surface_flush(raster);
    const int w = cairo_image_surface_get_width(raster);
    const int h = cairo_image_surface_get_height(raster);
    const int stride = cairo_image_surface_get_stride(raster);
    unsigned char* out = cairo_image_surface_get_data(raster);
    std::vector<int32_t> source_x(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
      const int64_t dx = x0 + i - dest.x;
      source_x[static_cast<size_t>(i)] =
          static_cast<int32_t>(std::min<int64_t>((2 * dx + 1) * picture.width / (2 * int64_t{dest.width}), picture.width - 1));
    }
    for (int j = 0; j < h; ++j) {
      const int64_t dy = y0 + j - dest.y;
      const int64_t sy = std::min<int64_t>((2 * dy + 1) * picture.height / (2 * int64_t{dest.height}), picture.height - 1);
      const uint8_t* row = picture.pixels + sy * int64_t{picture.width} * 4;
      auto* line = reinterpret_cast<uint32_t*>(out + int64_t{j} * stride);
      for (int i = 0; i < w; ++i) {
        const uint8_t* px = row + int64_t{source_x[static_cast<size_t>(i)]} * 4;  // B, G, R, unused
        line[i] = (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | uint32_t{px[0]};
      }
    }
    cairo_surface_mark_dirty(raster);
  }

  QueueLink& queue_;
  const cups::OptionList& options_;
  std::string title_;
  int copies_;
  PageGeometry page_;
  Paper paper_;  // hundredths of a mm, as drawn
  SurfacePtr surface_;
  CairoPtr cr_;
  std::vector<char> document_;
  bool page_open_ = false;
  bool finished_ = false;
};

// A queue laid out for one page setup; its documents are jobs on its
// connection.
class CairoPagePrinter final : public PagePrinter {
 public:
  // `media`: the paper the queue prints the page on, as the job names it;
  // empty for the setup's own.
  CairoPagePrinter(QueueLink queue, const cups::QueueFacts& facts, const PageSetup& setup, const Paper& paper,
                   const std::string& media)
      : queue_(std::move(queue)), paper_(paper) {
    // Resolution: the setup's, else the queue's default.
    const int32_t dpi_x = setup.dpi_x > 0 ? setup.dpi_x : facts.resolution_x;
    const int32_t dpi_y = setup.dpi_y > 0 ? setup.dpi_y : setup.dpi_x > 0 ? setup.dpi_x : facts.resolution_y;
    page_ = page_geometry(dpi_x, dpi_y, paper_);
    // The page is drawn in its own shape; the scheduler fits it to the
    // media, turning it where the media lies the other way.
    for (auto option : cups::page_setup_options(setup, nullptr)) {
      if (option.first == "orientation-requested") continue;
      if (option.first == "media" && !media.empty()) option.second = media;
      job_options_.push_back(std::move(option));
    }
  }

  PageGeometry geometry() const override { return page_; }

  PrintResult<std::unique_ptr<PageDocument>> start_document(const std::string& title, int copies) override {
    if (paper_.width <= 0 || paper_.height <= 0) return PrintFailure{PrintFailureKind::kUnsupported};
    auto doc = std::make_unique<CairoPageDocument>(queue_, job_options_, title, std::max(copies, 1), page_, paper_);
    if (PrintStatus opened = doc->open_surface(); !opened) return opened.failure();
    return std::unique_ptr<PageDocument>(std::move(doc));
  }

 private:
  QueueLink queue_;
  Paper paper_;  // hundredths of a mm, as drawn
  cups::OptionList job_options_;
  PageGeometry page_;
};

}  // namespace

PrintResult<std::unique_ptr<PagePrinter>> CairoPagePrinters::open_page_printer(std::string_view queue,
                                                                              const PageSetup& setup) {
  const auto watch_until = std::chrono::steady_clock::now() + job_watch_;
  auto http = cups::connect_scheduler(timeout_);
  if (!http) return http.failure();
  auto dest = cups::resolve_destination(http.value().get(), queue);
  if (!dest) return dest.failure();
  auto facts = cups::query_queue(http.value().get(), *dest.value());
  if (!facts) return facts.failure();
  // The paper this page is printed on, named as the queue lists it (a
  // custom size as it asks for it), and its margins, not the queue's others.
  Paper paper = paper_of(setup, facts.value());
  std::string media;
  if (paper.width > 0 && paper.height > 0) {
    const auto printed = cups::printed_paper(http.value().get(), *dest.value(), facts.value(),
                                             static_cast<int32_t>(paper.width), static_cast<int32_t>(paper.height));
    if (printed) {
      paper.margins = margins_on_label(printed->margins, printed->turned);
      media = !printed->name.empty() ? printed->name
                                     : cups::custom_media_name((printed->width + 5) / 10, (printed->length + 5) / 10);
    }
  }
  return std::unique_ptr<PagePrinter>(new CairoPagePrinter(
      QueueLink{std::move(http).value(), std::move(dest).value(), timeout_, watch_until}, facts.value(), setup, paper,
      media));
}

}  // namespace vorpin
