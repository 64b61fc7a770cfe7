// ZPL job builder.
//
// Job shape (CR LF after every line but the last):
//   ^XA
//   ^MD{darkness}
//   ^PW{label width dots, at least 0}
//   ^LL{label height dots, at least 0}
//   ^FO{x},{y}
//   ^GFA,{bytes},{bytes},{row bytes},{bitmap as upper-case hex}
//   ^PQ{copies}
//   ^XZ            (no line end: the job ends here)
// In ^GF data a set bit prints a dot.
#include <algorithm>

#include "printing/protocol/label_jobs.h"
#include "printing/protocol/mono_bitmap.h"

namespace vorpin {

namespace {

constexpr uint8_t kThreshold = 128;
constexpr bool kInvert = true;  // set bit = dark pixel
constexpr DarknessColumn kDarkness = {0, 5, 8};
constexpr size_t kReserveExtra = 128;

}  // namespace

Result<JobBytes> build_zpl(const LabelJobRequest& request) {
  const MonoBitmap bitmap = pack_label_picture(request.picture, kThreshold, kInvert);
  const int32_t width_dots = std::max(mm_to_dots(request.label_width_mm, request.dpi), 0);
  const int32_t height_dots = std::max(mm_to_dots(request.label_height_mm, request.dpi), 0);
  const int32_t x = std::max(mm_to_dots(request.offset_x_mm, request.dpi), 0);
  const int32_t y = std::max(mm_to_dots(request.offset_y_mm, request.dpi), 0);
  const auto total_bytes = static_cast<int64_t>(bitmap.data.size());

  JobBytes job;
  job.reserve(2 * bitmap.data.size() + kReserveExtra);
  append_text(job, "^XA");
  append_line_end(job);
  append_text(job, "^MD");
  append_int(job, darkness_for(request.print_depth, kDarkness));
  append_line_end(job);
  append_text(job, "^PW");
  append_int(job, width_dots);
  append_line_end(job);
  append_text(job, "^LL");
  append_int(job, height_dots);
  append_line_end(job);
  append_text(job, "^FO");
  append_int(job, x);
  append_text(job, ",");
  append_int(job, y);
  append_line_end(job);
  append_text(job, "^GFA,");
  append_int(job, total_bytes);
  append_text(job, ",");
  append_int(job, total_bytes);
  append_text(job, ",");
  append_int(job, static_cast<int64_t>(bitmap.row_bytes));
  append_text(job, ",");
  append_hex_upper(job, bitmap.data, bitmap.row_bytes);
  append_line_end(job);
  append_text(job, "^PQ");
  append_int(job, std::max(request.copies, 1));
  append_line_end(job);
  append_text(job, "^XZ");
  return job;
}

}  // namespace vorpin
