// The entry of the system print road.
#include "printing/system_print.h"

#include <atomic>
#include <exception>
#include <future>
#include <utility>

#include "base/unicode_text.h"
#include "printing/driver_print.h"
#include "printing/picture_text.h"
#include "printing/png/quarter_turn.h"

namespace vorpin {

namespace {

// Ids for the texts of blocking work that ended abnormally.
std::atomic<uint64_t> next_task_id{1};

}  // namespace

// NULs go first because they would shield white space in front of them: "A \0" loses its NUL, then
// its space.
std::string trim_printer_name(std::string_view name) {
  while (!name.empty() && name.back() == '\0') name.remove_suffix(1);
  return std::string(trim_white_space(name));
}

PrintOutcome print_image_system(Runtime& runtime, Spooler& spooler, PagePrinters& page_printers,
                          const DriverPrintRequest& request) {
  std::string printer_name = trim_printer_name(request.printer_name);
  if (printer_name.empty()) return Error{"Printer name is empty"};

  auto decoded = decode_image_data(request.picture_text);
  if (!decoded) return Error{decoded.error()};
  Picture picture = std::move(decoded).value();

  double width_mm = request.label_width_mm, height_mm = request.label_height_mm;
  double offset_x_mm = request.offset_x_mm, offset_y_mm = request.offset_y_mm;
  // An unset turn compares unequal to true, so it acts like false. With true, a 100 x 50 mm label
  // with offsets 3 and 1 goes on as 50 x 100 mm with offsets 1 and 3.
  if (request.quarter_turn == true) {
    picture = turn_quarter_clockwise(picture);
    std::swap(width_mm, height_mm);
    std::swap(offset_x_mm, offset_y_mm);
  }

  // The device work blocks: it runs on the blocking pool while this task waits.
  const uint64_t task_id = next_task_id.fetch_add(1);
  // The spooler and page printers are captured by reference, which holds because done.get() below
  // waits for the work. The name and picture are moved in, so nothing after this may read them
  // here.
  std::future<PrintOutcome> done = runtime.run_blocking(
      [&spooler, &page_printers, printer_name = std::move(printer_name), picture = std::move(picture), width_mm,
       height_mm, offset_x_mm, offset_y_mm, dpi = request.source_dpi, copies = request.copies] {
        return print_picture_pages(spooler, page_printers, printer_name, picture, width_mm, height_mm,
                                   offset_x_mm, offset_y_mm, dpi, copies);
      });
  // An ordinary print failure comes back as the returned outcome; the handlers see what get()
  // throws. std::future_error derives from std::exception, so it must be caught first or a dropped
  // task would be worded as a panic.
  try {
    return done.get();
  } catch (const std::future_error&) {
    return Error{"task " + std::to_string(task_id) + " was cancelled"};
  } catch (const std::exception& e) {
    return Error{"task " + std::to_string(task_id) + " panicked with message " + e.what()};
  } catch (...) {
    return Error{"task " + std::to_string(task_id) + " panicked"};
  }
}

}  // namespace vorpin
