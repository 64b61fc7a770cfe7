// The entry of the system print road.
#include "printing/system_print.h"

#include <atomic>
#include <exception>
#include <future>
#include <utility>

#include "printing/picture.h"
#include "printing/driver_print.h"

namespace vorpin {

namespace {

// Unicode White_Space.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point of a UTF-8 sequence; U+FFFD for a malformed one.
char32_t decode_utf8(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() == 1 && b(0) < 0x80) return b(0);
  if (s.size() == 2 && (b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
  if (s.size() == 3 && (b(0) & 0xF0) == 0xE0) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
  if (s.size() == 4 && (b(0) & 0xF8) == 0xF0) {
    return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
  }
  return 0xFFFD;
}

// Length of the UTF-8 sequence a lead byte starts.
size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Ids for the texts of blocking work that ended abnormally.
std::atomic<uint64_t> next_task_id{1};

}  // namespace

std::string trim_printer_name(std::string_view name) {
  while (!name.empty() && name.back() == '\0') name.remove_suffix(1);
  // Leading white space.
  while (!name.empty()) {
    const size_t n = std::min(sequence_length(static_cast<unsigned char>(name.front())), name.size());
    if (!is_white_space(decode_utf8(name.substr(0, n)))) break;
    name.remove_prefix(n);
  }
  // Trailing white space: step back over continuation bytes to the lead.
  while (!name.empty()) {
    size_t start = name.size() - 1;
    while (start > 0 && name.size() - start < 4 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) --start;
    if (!is_white_space(decode_utf8(name.substr(start)))) break;
    name.remove_suffix(name.size() - start);
  }
  return std::string(name);
}

Status print_image_system(Runtime& runtime, Spooler& spooler, DeviceContextFactory& device_contexts,
                          const DriverPrintRequest& request) {
  std::string printer_name = trim_printer_name(request.printer_name);
  if (printer_name.empty()) return Error{"Printer name is empty"};

  auto decoded = decode_image_data(request.picture_text);
  if (!decoded) return Error{decoded.error()};
  Picture picture = std::move(decoded).value();

  double width_mm = request.label_width_mm, height_mm = request.label_height_mm;
  double offset_x_mm = request.offset_x_mm, offset_y_mm = request.offset_y_mm;
  if (request.quarter_turn == true) {
    picture = turn_quarter_clockwise(picture);
    std::swap(width_mm, height_mm);
    std::swap(offset_x_mm, offset_y_mm);
  }

  // The device work blocks: it runs on the blocking pool while this task waits.
  const uint64_t task_id = next_task_id.fetch_add(1);
  std::future<Status> done = runtime.run_blocking(
      [&spooler, &device_contexts, printer_name = std::move(printer_name), picture = std::move(picture), width_mm,
       height_mm, offset_x_mm, offset_y_mm, dpi = request.source_dpi] {
        return print_image_gdi(spooler, device_contexts, printer_name, picture, width_mm, height_mm, offset_x_mm,
                               offset_y_mm, dpi);
      });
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
