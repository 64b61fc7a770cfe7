// The raw raster EPL's GW and TSPL's BITMAP commands carry: the label
// picture as 1-bit rows in which a set bit leaves the dot white and a clear
// bit prints it, written after its place and size.
#pragma once

#include <cstdint>
#include <string_view>

#include "printing/protocol/label_jobs.h"
#include "printing/protocol/mono_bitmap.h"

namespace vorpin {

// The picture packed with `threshold` (a grey at or above it is light), the
// padding bits past its right edge set: a clear one would print a dot there.
MonoBitmap pack_raw_raster(const LabelPicture& picture, uint8_t threshold);

// Appends "{x},{y},{row bytes},{rows}", then `before_bytes`, the raster's
// bytes and CR LF; x and y are the request's offsets in dots, at least 0.
void append_raw_raster(JobBytes& job, const LabelJobRequest& request, const MonoBitmap& raster,
                       std::string_view before_bytes);

}  // namespace vorpin
