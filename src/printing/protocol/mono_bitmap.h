// 8-bit grey pictures and the 1-bit rows label jobs carry.
//
// A MonoBitmap row is (width + 7) / 8 bytes; pixel (x, y) is the bit under
// mask 0x80 >> (x % 8) of byte y * row_bytes + x / 8. The low bits of a
// row's last byte that belong to no pixel ("padding") are 0 unless
// set_padding_bits turns them on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "printing/picture.h"

namespace vorpin {

// One byte a pixel, 0 black to 255 white, rows top to bottom.
struct GreyPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

struct MonoBitmap {
  size_t row_bytes = 0;
  size_t row_count = 0;
  std::vector<uint8_t> data;  // row_bytes * row_count bytes, rows without gaps
};

// Luma of a decoded picture: colour as (1063 R + 3576 G + 361 B) / 5000,
// grey unchanged, alpha dropped without blending; 16-bit pictures are
// weighted first, then brought to 8 bits as (v + 128) / 257.
GreyPicture to_grey8(const Picture& picture);

// Packs a grey picture into rows of bits: a bit is set when
// (grey >= threshold) differs from `invert`. Padding bits stay 0.
MonoBitmap to_mono_rows(const GreyPicture& grey, uint8_t threshold, bool invert);

// The bits of to_mono_rows(to_grey8(picture), threshold, invert) in one
// pass over the picture, without the grey buffer: the luma test is done on
// the weighted sum itself (floor(sum / 10000) >= t  <=>  sum >= 10000 t).
MonoBitmap pack_picture_rows(const Picture& picture, uint8_t threshold, bool invert);

// Sets the padding bits of every row's last byte for a picture `width_px`
// pixels wide (nothing to do when the width is a multiple of 8).
void set_padding_bits(MonoBitmap& bitmap, uint32_t width_px);

}  // namespace vorpin
