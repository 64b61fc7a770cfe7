// The label's custom paper form and the driver raster print.
#include "printing/driver_print.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/ascii.h"
#include "base/rounding.h"
#include "platform/driver_printer.h"
#include "printing/rgba.h"

namespace vorpin {

namespace {

// A 64-bit value within the signed 32-bit range.
int32_t saturate_i32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A label length of at least 1 mm; not a number counts as 1 mm.
double at_least_1mm(double mm) { return mm >= 1.0 ? mm : 1.0; }

// A length in tenths of a mm for the configuration's paper fields: 1..32767.
int16_t paper_tenths(double mm) { return static_cast<int16_t>(std::clamp(round_saturating(mm * 10), 1, 32767)); }

// "Failed ...: CAUSE", or "Failed ... (Error: 0x{code})" when the layer gave
// no cause.
Error with_code(const std::string& text, const LayerError& e) { return Error{failure_text(text, "Error", e)}; }

// The whole paper in device pixels and the printable area's corner on it.
struct PaperPlace {
  int32_t width = 0, height = 0, offset_x = 0, offset_y = 0;
};

PaperPlace paper_place(DeviceContext& dc, int32_t printable_w, int32_t printable_h) {
  PaperPlace paper{dc.device_caps(DeviceCap::kPhysicalWidth), dc.device_caps(DeviceCap::kPhysicalHeight),
                   dc.device_caps(DeviceCap::kPhysicalOffsetX), dc.device_caps(DeviceCap::kPhysicalOffsetY)};
  if (paper.width <= 0 || paper.height <= 0) return PaperPlace{printable_w, printable_h, 0, 0};
  return paper;
}

}  // namespace

Result<LabelConfig> ensure_label_form(PrinterHandle& printer, double width_mm, double height_mm, bool landscape) {
  const double w = at_least_1mm(width_mm);
  const double h = at_least_1mm(height_mm);

  // The form: named after the whole millimetres, sized in thousandths.
  PaperForm form;
  form.flags = kFormPrinter;
  form.name = "AddressLabel_" + std::to_string(round_saturating(w)) + "x" + std::to_string(round_saturating(h)) + "mm";
  form.width_um = round_saturating(w * 1000);
  form.height_um = round_saturating(h * 1000);
  form.right_um = form.width_um;
  form.bottom_um = form.height_um;
  // A name already registered, or a refused registration, stops nothing.
  (void)printer.add_form(form);

  if (printer.configuration_size() <= 0) return Error{"Failed to query DEVMODE size"};
  LabelConfig config;
  if (printer.default_configuration(config) < 0) return Error{"Failed to get default DEVMODE"};

  // Custom paper of the label's size; width and length are never swapped
  // for landscape.
  config.fields |= LabelConfig::kOrientation | LabelConfig::kPaperSize | LabelConfig::kPaperLength |
                   LabelConfig::kPaperWidth | LabelConfig::kFormName;
  config.orientation = landscape ? LabelConfig::kLandscape : LabelConfig::kPortrait;
  config.paper_size = LabelConfig::kPaperUser;
  config.paper_length = paper_tenths(h);
  config.paper_width = paper_tenths(w);
  config.form_name = form.name.substr(0, LabelConfig::kFormNameUnits - 1);

  if (printer.merge_configuration(config) < 0) return Error{"Driver rejected custom form in DEVMODE"};
  // The label's paper becomes the user's default; a refusal stops nothing.
  (void)printer.set_user_default(config);
  return config;
}

Status print_image_gdi(Spooler& spooler, DeviceContextFactory& device_contexts, const std::string& printer_name,
                       const Picture& picture, double width_mm, double height_mm, double offset_x_mm,
                       double offset_y_mm, std::optional<int32_t> source_dpi) {
  std::unique_ptr<PrinterHandle> printer = spooler.open_printer(printer_name);
  if (!printer) return with_code("Failed to open printer", take_last_error());
  auto config = ensure_label_form(*printer, width_mm, height_mm, false);
  if (!config) return Error{config.error()};

  // From here on only the context is used: the printer closes either way.
  std::unique_ptr<DeviceContext> dc = device_contexts.create_dc(printer_name, config.value());
  const LayerError dc_code = dc ? LayerError{} : take_last_error();
  printer.reset();
  if (!dc) return with_code("Failed to create printer device context", dc_code);

  const int32_t dpi_x = dc->device_caps(DeviceCap::kLogPixelsX);
  const int32_t dpi_y = dc->device_caps(DeviceCap::kLogPixelsY);
  if (dpi_x <= 0 || dpi_y <= 0) return Error{"Failed to get printer DPI"};
  const int32_t page_w = dc->device_caps(DeviceCap::kHorzRes);
  const int32_t page_h = dc->device_caps(DeviceCap::kVertRes);
  if (page_w <= 0 || page_h <= 0) return Error{"Failed to get printer printable area"};
  const PaperPlace paper = paper_place(*dc, page_w, page_h);

  if (dc->start_doc(kDriverJobDocumentName) <= 0) return with_code("Failed to start print job", take_last_error());
  if (dc->start_page() <= 0) {
    const LayerError code = take_last_error();
    (void)dc->end_doc();
    return with_code("Failed to start print page", code);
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
  // lost; a device that tells no paper size has it the printable area's.
  const int32_t src_dpi = source_dpi && *source_dpi > 0 ? *source_dpi : dpi_x;
  const int32_t dest_w = std::max(1, round_saturating(static_cast<double>(img_w) * dpi_x / src_dpi));
  const int32_t dest_h = std::max(1, round_saturating(static_cast<double>(img_h) * dpi_y / src_dpi));
  const int32_t off_x = round_saturating(offset_x_mm / 25.4 * dpi_x);
  const int32_t off_y = round_saturating(offset_y_mm / 25.4 * dpi_y);
  const int64_t centre_x = paper.width > dest_w ? (int64_t{paper.width} - dest_w) / 2 : 0;
  const int64_t centre_y = paper.height > dest_h ? (int64_t{paper.height} - dest_h) / 2 : 0;
  const DeviceRect dest{saturate_i32(off_x + centre_x - paper.offset_x), saturate_i32(off_y + centre_y - paper.offset_y),
                        dest_w, dest_h};

  const int32_t drawn = dc->stretch_bitmap(dest, DeviceBitmap{pixels.data(), img_w, img_h});
  const bool page_ended = dc->end_page() > 0;
  if (drawn == 0 || drawn == -1) {
    (void)dc->end_doc();
    return Error{"Failed to draw image to printer device, return value: " + std::to_string(drawn)};
  }
  const bool doc_ended = dc->end_doc() > 0;
  dc.reset();
  if (!page_ended) return Error{"Failed to end print page"};
  if (!doc_ended) return Error{"Failed to end print document"};
  return ok_status();
}

}  // namespace vorpin
