// The system print road: printing a rendered label picture
// through the printer's own driver, on a custom paper form of the label's
// size (document name "Address Label Print").
//
// What the road does with one request, in order:
//   1. printer name: trailing NUL characters removed, then white space
//      trimmed at both ends; empty fails with "Printer name is empty"
//      before anything else is looked at;
//   2. picture text to picture: the rules of picture.h (decode_image_data),
//      with its texts ("Invalid base64 image data", "Base64 Decode Error: ...",
//      "Image Load Error: ...");
//   3. quarter turn true: turn the picture clockwise (turn_quarter_clockwise)
//      and swap width with height and offset X with offset Y;
//   4. the device work on the run time's blocking pool, waited for: open the
//      printer, the label form step in portrait, a page drawn at
//      round(pixels x printer dpi / source dpi), centred in the printable
//      area and moved by the offsets, drawn once and handed to the queue as
//      one job a copy (print_picture_pages, driver_print.h; its texts are in
//      print_replies.h: "Failed to open printer: {cause}", ...).
// Nothing is printed unless steps 1 to 3 succeed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime.h"
#include "platform/page_printer.h"
#include "platform/spooler.h"
#include "printing/print_replies.h"

namespace vorpin {

// A label to print. Values are passed as the caller has them; the road
// judges them.
struct DriverPrintRequest {
  std::string printer_name;
  std::string picture_text;            // a data URL such as "data:image/png;base64,..."
  std::optional<int32_t> source_dpi;   // dpi the picture was rendered at; none, 0 or below: the printer's
  double label_width_mm = 0;
  double label_height_mm = 0;
  double offset_x_mm = 0;              // shift right from the centred place
  double offset_y_mm = 0;              // shift down from the centred place
  std::optional<bool> quarter_turn;    // true: turn clockwise and swap the lengths
  int32_t copies = 1;                  // one job each, of the one drawing; below 1 counts as 1
};

// A printer name with trailing NULs removed and Unicode white space trimmed
// at both ends.
std::string trim_printer_name(std::string_view name);

// Prints the copies; returns when they have been handed to the spooler or
// the first failure's text. The device work runs on `runtime`'s blocking
// pool while the caller waits. Safe to call from several threads.
[[nodiscard]] PrintOutcome print_image_system(Runtime& runtime, Spooler& spooler, PagePrinters& page_printers,
                                        const DriverPrintRequest& request);

}  // namespace vorpin
