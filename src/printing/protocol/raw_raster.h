// The raw raster EPL's GW and TSPL's BITMAP commands carry: the label
// picture as 1-bit rows in which a set bit leaves the dot white and a clear
// bit prints it, written after its place and size.
#pragma once

#include <cstdint>
#include <string_view>

#include "printing/protocol/label_jobs.h"

namespace vorpin {

// What the language's raster command is made of.
struct RawRasterCommand {
  std::string_view name;          // what the line starts with, e.g. "GW"
  std::string_view before_bytes;  // what comes between the size and the bytes
  uint8_t threshold = 128;        // a grey at or above it is light
};

// Appends the command's line: "{name}{x},{y},{row bytes},{rows}", then
// `before_bytes`, the raster's bytes and CR LF; x and y are the request's
// offsets in dots, at least 0. The padding bits past the picture's right
// edge are set: a clear one would print a dot there. Room is made for
// `tail_bytes` more, the lines the job ends with.
void append_raw_raster(JobBytes& job, const LabelJobRequest& request, const RawRasterCommand& command,
                       size_t tail_bytes);

}  // namespace vorpin
