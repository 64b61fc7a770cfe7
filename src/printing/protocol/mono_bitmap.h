// The 1-bit rows label jobs carry.
//
// A MonoBitmap row is (width + 7) / 8 bytes; pixel (x, y) is the bit under
// mask 0x80 >> (x % 8) of byte y * row_bytes + x / 8. The low bits of a
// row's last byte that belong to no pixel ("padding") are 0 unless
// set_padding_bits turns them on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "printing/png/picture.h"
#include "printing/protocol/label_picture.h"

namespace vorpin {

struct MonoBitmap {
  size_t row_bytes = 0;
  size_t row_count = 0;
  std::vector<uint8_t> data;  // row_bytes * row_count bytes, rows without gaps
};

// Packs a picture into rows of bits in one pass: a bit is set when
// (grey >= threshold) differs from `invert`. The grey of a pixel is its
// luma, colour as (1063 R + 3576 G + 361 B) / 5000 rounded down, grey
// unchanged, alpha dropped without blending; 16-bit pictures are weighted
// first, then brought to 8 bits as (v + 128) / 257. The test is done on the
// weighted sum itself (floor(sum / 10000) >= t  <=>  sum >= 10000 t).
// Padding bits stay 0.
MonoBitmap pack_picture_rows(const Picture& picture, uint8_t threshold, bool invert);

// The SIMD kernels packing uses: the widest the processor runs (AVX2 where
// it has it), or SSE2 alone, as where it has not. Both give the same bits.
enum class PackKernels { widest, sse2 };

// The same bits for a label picture: a plain PNG's rows are unfiltered and
// packed one at a time; a turned picture is packed as it is, a band of rows
// at a time, and each band's bits then turned, which gives the bits of the
// turned picture.
MonoBitmap pack_label_picture(const LabelPicture& picture, uint8_t threshold, bool invert,
                              PackKernels kernels = PackKernels::widest);

// Sets the padding bits of every row's last byte for a picture `width_px`
// pixels wide (nothing to do when the width is a multiple of 8).
void set_padding_bits(MonoBitmap& bitmap, uint32_t width_px);

}  // namespace vorpin
