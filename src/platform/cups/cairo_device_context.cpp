// The device context on cairo and CUPS.
//
// The device is a raster at the queue's resolution: a stretched picture is
// resampled (nearest pixel, as a raster device does) to its device size,
// clipped to the paper, and placed on the PDF page at one device
// pixel per 1/dpi inch. The PDF is written through cairo's stream surface
// straight into the job's document.
#include "platform/cups/cairo_device_context.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/cups/cups_client.h"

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

// The paper of the configuration, else the queue's default media; turned
// for landscape.
Paper paper_of(const LabelConfig& config, const cups::QueueFacts& facts) {
  Paper paper;
  if ((config.fields & LabelConfig::kPaperWidth) && (config.fields & LabelConfig::kPaperLength)) {
    paper.width = int64_t{config.paper_width} * 10;
    paper.height = int64_t{config.paper_length} * 10;
  } else if (auto size = cups::media_size(facts.media_default)) {
    paper.width = size->first;
    paper.height = size->second;
  }
  if ((config.fields & LabelConfig::kOrientation) && config.orientation == LabelConfig::kLandscape) {
    std::swap(paper.width, paper.height);
  }
  return paper;
}

class CairoDeviceContext final : public DeviceContext {
 public:
  CairoDeviceContext(cups::HttpPtr http, cups::DestPtr dest, const cups::QueueFacts& facts, const LabelConfig& config,
                     const Paper& paper, std::chrono::milliseconds timeout)
      : http_(std::move(http)), dest_(std::move(dest)), timeout_(timeout) {
    // Resolution: the configuration's, else the queue's default.
    dpi_x_ = (config.fields & LabelConfig::kPrintQuality) && config.print_quality > 0 ? config.print_quality
                                                                                       : facts.resolution_x;
    dpi_y_ = (config.fields & LabelConfig::kYResolution) && config.y_resolution > 0 ? config.y_resolution
             : (config.fields & LabelConfig::kPrintQuality) && config.print_quality > 0 ? config.print_quality
                                                                                        : facts.resolution_y;
    paper_w_ = paper.width;
    paper_h_ = paper.height;
    margin_left_ = paper.margins.left;
    margin_top_ = paper.margins.top;
    printable_w_ = std::max<int64_t>(0, paper_w_ - paper.margins.left - paper.margins.right);
    printable_h_ = std::max<int64_t>(0, paper_h_ - paper.margins.top - paper.margins.bottom);
    // The page is drawn in its own shape; the scheduler fits it to the media.
    for (const auto& option : config.cups_options) {
      if (option.first != "orientation-requested") job_options_.push_back(option);
    }
  }

  ~CairoDeviceContext() override {
    // A document left open is withdrawn, not printed: nothing more is sent,
    // and the job is cancelled within the print road's bound.
    discard_ = true;
    cr_.reset();
    surface_.reset();
    if (job_) job_->cancel();
  }

  int32_t device_caps(DeviceCap cap) override {
    // Lengths in hundredths of a mm as device pixels across and down.
    auto across = [this](int64_t hmm) { return dpi_x_ > 0 ? to_dots(hmm, dpi_x_) : 0; };
    auto down = [this](int64_t hmm) { return dpi_y_ > 0 ? to_dots(hmm, dpi_y_) : 0; };
    switch (cap) {
      case DeviceCap::kLogPixelsX: return dpi_x_;
      case DeviceCap::kLogPixelsY: return dpi_y_;
      case DeviceCap::kHorzRes: return across(printable_w_);
      case DeviceCap::kVertRes: return down(printable_h_);
      case DeviceCap::kPhysicalWidth: return across(paper_w_);
      case DeviceCap::kPhysicalHeight: return down(paper_h_);
      case DeviceCap::kPhysicalOffsetX: return across(margin_left_);
      case DeviceCap::kPhysicalOffsetY: return down(margin_top_);
    }
    return 0;
  }

  int32_t start_doc(const std::string& doc_name) override {
    if (job_) return fail(spooler_error::kInvalidHandle);
    if (paper_w_ <= 0 || paper_h_ <= 0) return fail(spooler_error::kInvalidParameter);
    job_ = cups::Job::start(http_.get(), *dest_, doc_name, "application/pdf", job_options_, timeout_);
    if (!job_) return 0;
    surface_.reset(cairo_pdf_surface_create_for_stream(&CairoDeviceContext::on_write, this, paper_w_ * kPointsPerHmm,
                                                       paper_h_ * kPointsPerHmm));
    cr_.reset(cairo_create(surface_.get()));
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
      // The document is started: it is ended, empty, by end_doc.
      return fail(spooler_error::kNotEnoughMemory);
    }
    return job_->job_id();
  }

  int32_t start_page() override {
    if (!job_ || !cr_ || page_open_) return fail(spooler_error::kInvalidHandle);
    page_open_ = true;
    return 1;
  }

  int32_t stretch_bitmap(const DeviceRect& dest, const DeviceBitmap& picture) override {
    if (!page_open_) return fail(spooler_error::kInvalidHandle);
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || dest.width <= 0 || dest.height <= 0) {
      return fail(spooler_error::kInvalidParameter);
    }
    // The part of the destination on the paper, device pixels from the
    // printable area's corner. What lies in the margins is drawn too: the
    // driver, not this layer, knows what its printer loses there (it may
    // print the page on a listed size near it, with other margins).
    const int64_t left = -int64_t{device_caps(DeviceCap::kPhysicalOffsetX)};
    const int64_t top = -int64_t{device_caps(DeviceCap::kPhysicalOffsetY)};
    const int64_t x0 = std::max<int64_t>(dest.x, left);
    const int64_t y0 = std::max<int64_t>(dest.y, top);
    const int64_t x1 = std::min<int64_t>(int64_t{dest.x} + dest.width, left + device_caps(DeviceCap::kPhysicalWidth));
    const int64_t y1 = std::min<int64_t>(int64_t{dest.y} + dest.height, top + device_caps(DeviceCap::kPhysicalHeight));
    if (x1 <= x0 || y1 <= y0) return picture.height;  // nothing of it lands on the page
    const int64_t w = x1 - x0, h = y1 - y0;
    if (w * h > kMaxDevicePixels) return fail(spooler_error::kNotEnoughMemory);

    SurfacePtr raster(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h)));
    if (cairo_surface_status(raster.get()) != CAIRO_STATUS_SUCCESS) return fail(spooler_error::kNotEnoughMemory);
    resample(picture, dest, x0, y0, raster.get());

    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_translate(cr, margin_left_ * kPointsPerHmm, margin_top_ * kPointsPerHmm);
    cairo_scale(cr, 72.0 / dpi_x_, 72.0 / dpi_y_);
    cairo_set_source_surface(cr, raster.get(), static_cast<double>(x0), static_cast<double>(y0));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return fail(spooler_error::kNotEnoughMemory);
    return picture.height;
  }

  int32_t end_page() override {
    if (!page_open_) return fail(spooler_error::kInvalidHandle);
    page_open_ = false;
    cairo_show_page(cr_.get());
    if (write_failed_) return fail(write_error_);
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) return fail(spooler_error::kNotEnoughMemory);
    return 1;
  }

  int32_t end_doc() override {
    if (!job_) return fail(spooler_error::kInvalidHandle);
    page_open_ = false;
    // Finishing the surface writes the rest of the PDF into the document.
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (surface_) {
      cr_.reset();
      cairo_surface_finish(surface_.get());
      status = cairo_surface_status(surface_.get());
      surface_.reset();
    }
    const bool drawn = status == CAIRO_STATUS_SUCCESS && !write_failed_;
    const uint32_t draw_error = write_failed_ ? write_error_ : spooler_error::kNotEnoughMemory;
    const bool sent = job_->finish();
    job_.reset();
    if (!drawn) return fail(draw_error);
    return sent ? 1 : 0;
  }

 private:
  static int32_t fail(uint32_t code) {
    set_last_error(code);
    return 0;
  }

  // cairo's PDF output, passed on into the job's document.
  static cairo_status_t on_write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CairoDeviceContext*>(closure);
    if (self->discard_) return CAIRO_STATUS_SUCCESS;
    if (self->write_failed_ || !self->job_) return CAIRO_STATUS_WRITE_ERROR;
    if (!self->job_->write(data, length)) {
      self->write_failed_ = true;
      self->write_error_ = last_error();
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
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

  cups::HttpPtr http_;  // declared first: closed last
  cups::DestPtr dest_;
  std::chrono::milliseconds timeout_;
  cups::OptionList job_options_;
  int32_t dpi_x_ = 0, dpi_y_ = 0;
  int64_t paper_w_ = 0, paper_h_ = 0;          // hundredths of a mm, as drawn
  int64_t printable_w_ = 0, printable_h_ = 0;  // hundredths of a mm
  int64_t margin_left_ = 0, margin_top_ = 0;   // hundredths of a mm
  std::unique_ptr<cups::Job> job_;
  SurfacePtr surface_;
  CairoPtr cr_;
  bool page_open_ = false;
  bool discard_ = false;
  bool write_failed_ = false;
  uint32_t write_error_ = 0;
};

}  // namespace

std::unique_ptr<DeviceContext> CairoDeviceContextFactory::create_dc(std::string_view printer_name,
                                                                    const LabelConfig& config) {
  cups::HttpPtr http = cups::connect_scheduler(timeout_);
  if (!http) return nullptr;
  cups::DestPtr dest = cups::resolve_destination(http.get(), printer_name);
  if (!dest) return nullptr;
  std::optional<cups::QueueFacts> facts = cups::query_queue(http.get(), *dest);
  if (!facts) return nullptr;
  // The margins of the size this page is printed on, not of the queue's others.
  Paper paper = paper_of(config, *facts);
  if (paper.width > 0 && paper.height > 0) {
    paper.margins = cups::size_margins(http.get(), *dest, *facts, static_cast<int32_t>(paper.width),
                                       static_cast<int32_t>(paper.height));
  }
  return std::make_unique<CairoDeviceContext>(std::move(http), std::move(dest), *facts, config, paper, timeout_);
}

}  // namespace vorpin
