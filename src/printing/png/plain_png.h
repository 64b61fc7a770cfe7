// The plain PNGs the page renders, inflated in one libdeflate call: 8-bit
// grey, grey and alpha, RGB or RGBA, not interlaced, without palette or
// transparency chunk. Any other file, and any file this finds the least
// fault with (a bad CRC or Adler sum, an unknown critical chunk, too little
// or too much image data, a bad filter byte, a picture over the memory
// limit, a zlib stream that zlib would refuse and libdeflate takes, see
// zlib_stream_check.h), is left to libpng, which then gives the same
// picture or its own refusal. Where this is still more lenient: ancillary
// chunks are skipped unread, whatever their CRC, place or content, where
// libpng warns about some and drops them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "printing/png/picture.h"

namespace vorpin {

// A plain PNG inflated, its rows still filtered: `height` rows of one
// filter byte (0 to 4, checked) and width * channels 8-bit samples each.
// `repeats` marks rows the zlib stream's symbols show to be Up rows of zero
// differences (zero_runs.h), which repeat the row above: a reader need not
// read them. A row not marked may repeat the one above too.
struct FilteredPng {
  uint32_t width = 0;
  uint32_t height = 0;
  PixelLayout layout = PixelLayout::grey;
  std::unique_ptr<uint8_t[]> rows;
  std::vector<bool> repeats;
};

// The file inflated, or nullopt when it is to be left to libpng.
std::optional<FilteredPng> inflate_plain_png(std::span<const uint8_t> bytes);

// The picture libpng would decode from the bytes, or nullopt when the file
// is to be left to libpng. The rows are unfiltered in place, so the
// picture takes no second buffer.
std::optional<Picture> decode_plain_png(std::span<const uint8_t> bytes);

// The rows of a filtered PNG unfiltered one at a time, top to bottom, into
// two rows of the reader's own; the PNG stays as it is and outlives the
// reader.
class PlainPngRows {
 public:
  explicit PlainPngRows(const FilteredPng& png);

  // The next row's samples, unfiltered; valid until the next call. Called
  // at most `height` times.
  const uint8_t* next();

  // Whether the row next() gave last has the samples of the row above (an
  // Up row of zero differences, as runs of equal rows are written); such a
  // row is not unfiltered again, and its reader may reuse what it made of
  // the row above. Never true of the first row. A row the PNG marks as
  // repeating is not read at all.
  bool repeats_above() const { return repeats_; }

 private:
  using Unfilter = void (*)(uint8_t* dst, const uint8_t* src, const uint8_t* prev, size_t n, uint8_t filter);

  const uint8_t* filtered_;
  const std::vector<bool>& marked_;
  size_t row_bytes_;
  Unfilter unfilter_;
  size_t y_ = 0;
  size_t last_ = 1;  // the half holding the last row; the zeros above the first at the start
  bool repeats_ = false;
  std::vector<uint8_t> rows_;  // two rows
};

}  // namespace vorpin
