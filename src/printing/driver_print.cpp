// The label's custom paper form and the driver raster print.
#include "printing/driver_print.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/ascii.h"
#include "base/rounding.h"
#include "printing/png/rgba.h"

namespace vorpin {

namespace {

// A 64-bit value within the signed 32-bit range.
int32_t saturate_i32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A label length of at least 1 mm; not a number counts as 1 mm.
double at_least_1mm(double mm) { return mm >= 1.0 ? mm : 1.0; }

// A length in tenths of a mm for the page setup's paper: 1..32767.
int32_t paper_tenths(double mm) { return std::clamp(round_saturating(mm * 10), 1, 32767); }

// The whole paper in device pixels and the printable area's corner on it;
// a queue that tells no paper size has it the printable area's.
struct PaperPlace {
  int32_t width = 0, height = 0, offset_x = 0, offset_y = 0;
};

PaperPlace paper_place(const PageGeometry& page) {
  if (page.paper_width <= 0 || page.paper_height <= 0) {
    return PaperPlace{page.printable_width, page.printable_height, 0, 0};
  }
  return PaperPlace{page.paper_width, page.paper_height, page.printable_left, page.printable_top};
}

Error driver_reply(PrintStep step, const PrintFailure& failure = {}) {
  return Error{print_reply(PrintRoad::kDriver, step, failure)};
}

}  // namespace

Result<PageSetup> ensure_label_form(PrintQueue& queue, double width_mm, double height_mm, bool landscape,
                                    PrintRoad road) {
  const double w = at_least_1mm(width_mm);
  const double h = at_least_1mm(height_mm);

  // The form: named after the whole millimetres, sized in thousandths.
  PaperForm form;
  form.name = "AddressLabel_" + std::to_string(round_saturating(w)) + "x" + std::to_string(round_saturating(h)) + "mm";
  form.width_um = round_saturating(w * 1000);
  form.height_um = round_saturating(h * 1000);
  form.right_um = form.width_um;
  form.bottom_um = form.height_um;
  // A name already registered, or a refused registration, stops nothing.
  (void)queue.add_paper_form(form);

  auto user_setup = queue.user_page_setup();
  if (!user_setup) return Error{print_reply(road, PrintStep::kQueueSetup, user_setup.failure())};

  // Custom paper of the label's size over the user's setup; width and length
  // are never swapped for landscape.
  PageSetup setup = std::move(user_setup).value();
  setup.landscape = landscape;
  setup.paper_length_tenths = paper_tenths(h);
  setup.paper_width_tenths = paper_tenths(w);
  setup.paper_name = form.name.substr(0, kPaperNameLength);

  if (PrintStatus taken = queue.check_page_setup(setup); !taken) {
    return Error{print_reply(road, PrintStep::kPaperRefused, taken.failure())};
  }
  // The label's paper becomes the user's default; a refusal stops nothing.
  (void)queue.save_user_default(setup);
  return setup;
}

PrintOutcome print_picture_pages(Spooler& spooler, PagePrinters& page_printers, const std::string& printer_name,
                           const Picture& picture, double width_mm, double height_mm, double offset_x_mm,
                           double offset_y_mm, std::optional<int32_t> source_dpi, int32_t copies) {
  auto queue = spooler.open_queue(printer_name);
  if (!queue) return driver_reply(PrintStep::kOpenQueue, queue.failure());
  auto setup = ensure_label_form(*queue.value(), width_mm, height_mm, false, PrintRoad::kDriver);
  if (!setup) return Error{setup.error()};

  // From here on only the page printer is used: the queue closes either way.
  auto printer = page_printers.open_page_printer(printer_name, setup.value());
  queue.value().reset();
  if (!printer) return driver_reply(PrintStep::kOpenPagePrinter, printer.failure());

  const PageGeometry page = printer.value()->geometry();
  const int32_t dpi_x = page.dpi_x;
  const int32_t dpi_y = page.dpi_y;
  if (dpi_x <= 0 || dpi_y <= 0) return driver_reply(PrintStep::kNoResolution);
  if (page.printable_width <= 0 || page.printable_height <= 0) return driver_reply(PrintStep::kNoPrintableArea);
  const PaperPlace paper = paper_place(page);

  auto started = printer.value()->start_document(kDriverJobDocumentName, std::max(copies, 1));
  if (!started) return driver_reply(PrintStep::kStartJob, started.failure());
  std::unique_ptr<PageDocument> doc = std::move(started).value();
  if (PrintStatus page_started = doc->start_page(); !page_started) {
    return driver_reply(PrintStep::kStartPage, page_started.failure());
  }

  // Device pixels: RGBA with red and blue swapped in place, so B, G, R, A;
  // the alpha byte is handed on, not applied.
  std::vector<uint8_t> pixels = to_rgba8(picture);
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
  const int32_t img_w = saturate_i32(picture.width);
  const int32_t img_h = saturate_i32(picture.height);

  // Scale from the picture's resolution to the printer's; centre on the
  // paper when smaller than it; then move by the offsets. The place is the
  // paper's, so where the printer cannot print at an edge only that edge is
  // lost.
  const int32_t src_dpi = source_dpi && *source_dpi > 0 ? *source_dpi : dpi_x;
  const int32_t dest_w = std::max(1, round_saturating(static_cast<double>(img_w) * dpi_x / src_dpi));
  const int32_t dest_h = std::max(1, round_saturating(static_cast<double>(img_h) * dpi_y / src_dpi));
  const int32_t off_x = round_saturating(offset_x_mm / 25.4 * dpi_x);
  const int32_t off_y = round_saturating(offset_y_mm / 25.4 * dpi_y);
  const int64_t centre_x = paper.width > dest_w ? (int64_t{paper.width} - dest_w) / 2 : 0;
  const int64_t centre_y = paper.height > dest_h ? (int64_t{paper.height} - dest_h) / 2 : 0;
  const DeviceRect dest{saturate_i32(off_x + centre_x - paper.offset_x), saturate_i32(off_y + centre_y - paper.offset_y),
                        dest_w, dest_h};

  // A document not finished is withdrawn: nothing of a failed drawing is sent.
  if (PrintStatus drawn = doc->draw_picture(dest, DeviceBitmap{pixels.data(), img_w, img_h}); !drawn) {
    return driver_reply(PrintStep::kDraw, drawn.failure());
  }
  if (PrintStatus page_ended = doc->end_page(); !page_ended) return driver_reply(PrintStep::kEndPage, page_ended.failure());
  const PrintResult<JobWait> doc_ended = doc->finish();
  doc.reset();
  if (!doc_ended) return driver_reply(finish_step(doc_ended.failure()), doc_ended.failure());
  return Printed{waiting_reply(doc_ended.value(), printer_name)};
}

}  // namespace vorpin
