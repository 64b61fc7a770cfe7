// EPL job builder.
//
// Job shape (every line ends with CR LF):
//   N
//   q{label width dots, at least 1}
//   Q{label height dots, at least 1},24
//   D{darkness}
//   GW{x},{y},{row bytes},{rows},{row bytes * rows raw bitmap bytes}
//   P{copies}
// In GW data a set bit leaves the dot white, a clear bit prints it.
#include <algorithm>

#include "printing/protocol/label_jobs.h"
#include "printing/protocol/raw_raster.h"

namespace vorpin {

namespace {

constexpr RawRasterCommand kRaster = {.name = "GW", .before_bytes = ",", .threshold = 128};
constexpr DarknessColumn kDarkness = {1, 2, 3};
constexpr size_t kTailBytes = 32;  // the copies line

}  // namespace

Result<JobBytes> build_epl(const LabelJobRequest& request) {
  const int32_t width_dots = std::max(mm_to_dots(request.label_width_mm, request.dpi), 1);
  const int32_t height_dots = std::max(mm_to_dots(request.label_height_mm, request.dpi), 1);

  JobBytes job;
  append_text(job, "N");
  append_line_end(job);
  append_text(job, "q");
  append_int(job, width_dots);
  append_line_end(job);
  append_text(job, "Q");
  append_int(job, height_dots);
  append_text(job, ",24");
  append_line_end(job);
  append_text(job, "D");
  append_int(job, darkness_for(request.print_depth, kDarkness));
  append_line_end(job);
  append_raw_raster(job, request, kRaster, kTailBytes);
  append_text(job, "P");
  append_int(job, std::max(request.copies, 1));
  append_line_end(job);
  return job;
}

}  // namespace vorpin
