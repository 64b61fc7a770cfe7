// The raw raster of the EPL and TSPL jobs.
#include "printing/protocol/raw_raster.h"

#include <algorithm>

#include "printing/protocol/mono_bitmap.h"

namespace vorpin {

void append_raw_raster(JobBytes& job, const LabelJobRequest& request, const RawRasterCommand& command,
                       size_t tail_bytes) {
  MonoBitmap raster = pack_label_picture(request.picture, command.threshold, /*invert=*/false);
  set_padding_bits(raster, request.picture.width());
  // The line's numbers and CR LF take at most 80 bytes.
  job.reserve(job.size() + command.name.size() + command.before_bytes.size() + 80 + raster.data.size() +
              tail_bytes);
  append_text(job, command.name);
  append_int(job, std::max(mm_to_dots(request.offset_x_mm, request.dpi), 0));
  append_text(job, ",");
  append_int(job, std::max(mm_to_dots(request.offset_y_mm, request.dpi), 0));
  append_text(job, ",");
  append_int(job, static_cast<int64_t>(raster.row_bytes));
  append_text(job, ",");
  append_int(job, static_cast<int64_t>(raster.row_count));
  append_text(job, command.before_bytes);
  job.insert(job.end(), raster.data.begin(), raster.data.end());
  append_line_end(job);
}

}  // namespace vorpin
