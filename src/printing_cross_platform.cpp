// The entry of the system print road.
#include "printing_cross_platform.h"

#include <atomic>
#include <exception>
#include <future>
#include <utility>

#include "picture.h"
#include "printing_win.h"
#include "unicode_text.h"

namespace vorpin {

namespace {

// Ids for the texts of blocking work that ended abnormally.
std::atomic<uint64_t> next_task_id{1};

}  // namespace

// Strips trailing NULs one by one, then white space at both ends, so " A\0\0" gives "A" and a name
// of NULs alone gives an empty string.
std::string trim_printer_name(std::string_view name) {
  while (!name.empty() && name.back() == '\0') name.remove_suffix(1);
  return std::string(trim_white_space(name));
}

Status print_image_system(Runtime& runtime, Spooler& spooler, DeviceContextFactory& gdi,
                          const DriverPrintRequest& request) {
  std::string printer_name = trim_printer_name(request.printer_name);
  // Checked before decoding, so an empty name is what gets reported even when the picture text is
  // bad too.
  if (printer_name.empty()) return Error{"Printer name is empty"};

  auto decoded = decode_image_data(request.picture_text);
  if (!decoded) return Error{decoded.error()};
  Picture picture = std::move(decoded).value();

  double width = request.label_width_mm, height = request.label_height_mm;
  double offset_x = request.offset_x_mm, offset_y = request.offset_y_mm;
  // Picture, lengths and offsets must change together: after the turn the old height runs across
  // the page, so each pair is swapped.
  if (request.quarter_turn == true) {
    picture = turn_quarter_clockwise(picture);
    std::swap(width, height);
    std::swap(offset_x, offset_y);
  }

  // The device work blocks: it runs on the blocking pool while this task waits.
  const uint64_t task_id = next_task_id.fetch_add(1);
  // Dpi and lengths are copied and the picture is moved, so the work owns its inputs; only the
  // spooler and `gdi` must outlive it.
  std::future<Status> done = runtime.run_blocking(
      [&spooler, &gdi, printer_name = std::move(printer_name), picture = std::move(picture), width, height,
       offset_x, offset_y, dpi = request.source_dpi] {
        return print_image_gdi(spooler, gdi, printer_name, picture, width, height, offset_x, offset_y, dpi);
      });
  try {
    // Blocks until the work ends, then returns its status or rethrows what it threw, which the
    // handlers turn into an error carrying the task's id.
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
