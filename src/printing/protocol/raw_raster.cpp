// The raw raster of the EPL and TSPL jobs.
#include "printing/protocol/raw_raster.h"

#include <algorithm>

namespace vorpin {

MonoBitmap pack_raw_raster(const LabelPicture& picture, uint8_t threshold) {
  MonoBitmap raster = pack_label_picture(picture, threshold, /*invert=*/false);
  set_padding_bits(raster, picture.width());
  return raster;
}

void append_raw_raster(JobBytes& job, const LabelJobRequest& request, const MonoBitmap& raster,
                       std::string_view before_bytes) {
  append_int(job, std::max(mm_to_dots(request.offset_x_mm, request.dpi), 0));
  append_text(job, ",");
  append_int(job, std::max(mm_to_dots(request.offset_y_mm, request.dpi), 0));
  append_text(job, ",");
  append_int(job, static_cast<int64_t>(raster.row_bytes));
  append_text(job, ",");
  append_int(job, static_cast<int64_t>(raster.row_count));
  append_text(job, before_bytes);
  job.insert(job.end(), raster.data.begin(), raster.data.end());
  append_line_end(job);
}

}  // namespace vorpin
