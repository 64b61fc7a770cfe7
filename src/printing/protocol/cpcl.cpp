// CPCL job builder.
//
// Job shape (every line ends with CR LF):
//   ! 0 {res} {res} {label height dots, at least 1} {copies}
//   DENSITY {darkness}
//   BITMAP {x} {y} {8 * row bytes} {rows} {bitmap as upper-case hex}
//   PRINT
// {res} is 300 for printers of 300 dpi or more, else 200. The label width
// is not written: the bitmap's own width is the print width. A set bit
// prints a dot.
#include <algorithm>

#include "printing/protocol/label_jobs.h"
#include "printing/protocol/mono_bitmap.h"

namespace vorpin {

namespace {

constexpr uint8_t kThreshold = 128;
constexpr bool kInvert = true;  // set bit = dark pixel
constexpr DarknessColumn kDarkness = {1, 2, 3};
constexpr size_t kReserveExtra = 128;

// The resolution the header line names.
int32_t header_resolution(int32_t dpi) { return dpi >= 300 ? 300 : 200; }

}  // namespace

Result<JobBytes> build_cpcl(const LabelJobRequest& request) {
  const MonoBitmap bitmap = pack_label_picture(request.picture, kThreshold, kInvert);
  const int32_t height_dots = std::max(mm_to_dots(request.label_height_mm, request.dpi), 1);
  const int32_t x = std::max(mm_to_dots(request.offset_x_mm, request.dpi), 0);
  const int32_t y = std::max(mm_to_dots(request.offset_y_mm, request.dpi), 0);
  const int32_t resolution = header_resolution(request.dpi);

  JobBytes job;
  job.reserve(2 * bitmap.data.size() + kReserveExtra);
  append_text(job, "! 0 ");
  append_int(job, resolution);
  append_text(job, " ");
  append_int(job, resolution);
  append_text(job, " ");
  append_int(job, height_dots);
  append_text(job, " ");
  append_int(job, std::max(request.copies, 1));
  append_line_end(job);
  append_text(job, "DENSITY ");
  append_int(job, darkness_for(request.print_depth, kDarkness));
  append_line_end(job);
  append_text(job, "BITMAP ");
  append_int(job, x);
  append_text(job, " ");
  append_int(job, y);
  append_text(job, " ");
  append_int(job, static_cast<int64_t>(8 * bitmap.row_bytes));
  append_text(job, " ");
  append_int(job, static_cast<int64_t>(bitmap.row_count));
  append_text(job, " ");
  append_hex_upper(job, bitmap.data, bitmap.row_bytes);
  append_line_end(job);
  append_text(job, "PRINT");
  append_line_end(job);
  return job;
}

}  // namespace vorpin
