// TSPL job builder.
//
// Job shape (every line ends with CR LF):
//   SIZE {label width mm, 2 decimals} mm,{label height mm, 2 decimals} mm
//   GAP 2 mm, 0 mm
//   DIRECTION 1
//   REFERENCE 0, 0
//   SET TEAR ON
//   CLS
//   DENSITY {darkness}
//   SPEED 4
//   BITMAP {x},{y},{row bytes},{rows},0,{row bytes * rows raw bitmap bytes}
//   PRINT {copies}
// The size line carries millimetres, not dots; dpi only places the picture.
// In BITMAP data a set bit leaves the dot white, a clear bit prints it.
#include <algorithm>

#include "printing/protocol/label_jobs.h"
#include "printing/protocol/raw_raster.h"

namespace vorpin {

namespace {

// Grey 128 prints as dark here.
constexpr RawRasterCommand kRaster = {.name = "BITMAP ", .before_bytes = ",0,", .threshold = 129};
constexpr DarknessColumn kDarkness = {3, 8, 12};
constexpr size_t kTailBytes = 32;  // the copies line

// The fixed lines between the size line and the density.
constexpr const char* kSetupLines[] = {"GAP 2 mm, 0 mm", "DIRECTION 1", "REFERENCE 0, 0", "SET TEAR ON", "CLS"};

}  // namespace

Result<JobBytes> build_tspl(const LabelJobRequest& request) {
  if (request.picture.width() == 0 || request.picture.height() == 0) return Error{"Invalid image size"};

  JobBytes job;
  append_text(job, "SIZE ");
  append_fixed2(job, request.label_width_mm);
  append_text(job, " mm,");
  append_fixed2(job, request.label_height_mm);
  append_text(job, " mm");
  append_line_end(job);
  for (const char* line : kSetupLines) {
    append_text(job, line);
    append_line_end(job);
  }
  append_text(job, "DENSITY ");
  append_int(job, darkness_for(request.print_depth, kDarkness));
  append_line_end(job);
  append_text(job, "SPEED 4");
  append_line_end(job);
  append_raw_raster(job, request, kRaster, kTailBytes);
  append_text(job, "PRINT ");
  append_int(job, std::max(request.copies, 1));
  append_line_end(job);
  return job;
}

}  // namespace vorpin
