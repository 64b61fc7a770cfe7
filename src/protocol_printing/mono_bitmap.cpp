// 8-bit grey pictures and the 1-bit rows label jobs carry.
#include "protocol_printing/mono_bitmap.h"

#include <algorithm>

namespace vorpin {

namespace {

// Rec. 709 luma in integers: the weights 0.2126, 0.7152, 0.0722.
constexpr uint32_t kWeightR = 2126;
constexpr uint32_t kWeightG = 7152;
constexpr uint32_t kWeightB = 722;
constexpr uint32_t kWeightSum = 10000;

// Luma of one colour pixel, in the samples' own range.
inline uint32_t luma(uint32_t r, uint32_t g, uint32_t b) {
  // The weights add up to kWeightSum, so white stays at full scale: 255 gives 255. The largest
  // 16-bit sum, 65535 x 10000, still fits in 32 bits. The division rounds down: pure red 255 gives
  // 542130 / 10000 = 54.
  return (kWeightR * r + kWeightG * g + kWeightB * b) / kWeightSum;
}

// A 16-bit big-endian sample.
inline uint32_t sample16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// A 16-bit level brought to 8 bits.
inline uint8_t narrow16(uint32_t v) { return static_cast<uint8_t>((v + 128) / 257); }

}  // namespace

// Takes luma from the first three samples of a colour pixel and the first sample of any other;
// further samples, such as alpha, are stepped over by `bpp` and have no effect.
GreyPicture to_grey8(const Picture& picture) {
  GreyPicture grey;
  grey.width = picture.width;
  grey.height = picture.height;
  const size_t pixels = size_t{picture.width} * picture.height;
  grey.pixels.resize(pixels);
  const size_t bpp = bytes_per_pixel(picture);
  const uint8_t* src = picture.samples.data();
  uint8_t* dst = grey.pixels.data();
  const bool colour = picture.layout == PixelLayout::rgb || picture.layout == PixelLayout::rgba;

  // Four loops, one per sample size and kind, so each stays a tight pass.
  if (picture.bit_depth == 16) {
    // Luma is taken at 16 bits and narrowed afterwards, so the low bytes still count towards the
    // grey.
    if (colour) {
      for (size_t i = 0; i < pixels; ++i, src += bpp)
        dst[i] = narrow16(luma(sample16(src), sample16(src + 2), sample16(src + 4)));
    } else {
      for (size_t i = 0; i < pixels; ++i, src += bpp) dst[i] = narrow16(sample16(src));
    }
  } else if (colour) {
    for (size_t i = 0; i < pixels; ++i, src += bpp) dst[i] = static_cast<uint8_t>(luma(src[0], src[1], src[2]));
  } else {
    for (size_t i = 0; i < pixels; ++i, src += bpp) dst[i] = src[0];
  }
  return grey;
}

MonoBitmap to_mono_rows(const GreyPicture& grey, uint8_t threshold, bool invert) {
  MonoBitmap bitmap;
  // Rounded up to whole bytes: 10 pixels take 2 bytes a row.
  bitmap.row_bytes = (size_t{grey.width} + 7) / 8;
  bitmap.row_count = grey.height;
  bitmap.data.assign(bitmap.row_bytes * bitmap.row_count, 0);
  const size_t w = grey.width;
  for (size_t y = 0; y < bitmap.row_count; ++y) {
    const uint8_t* src = grey.pixels.data() + y * w;
    uint8_t* dst = bitmap.data.data() + y * bitmap.row_bytes;
    for (size_t x0 = 0; x0 < w; x0 += 8) {
      // The last group may be short: at width 10 it holds 2 pixels, in bits 7 and 6. The other six
      // bits stay 0 whatever `invert` is.
      const size_t n = std::min<size_t>(8, w - x0);
      unsigned byte = 0;
      for (size_t k = 0; k < n; ++k) {
        // The comparison with `invert` works as an exclusive or: at threshold 128 a grey of 200
        // sets its bit normally and clears it when inverted.
        const bool set = (src[x0 + k] >= threshold) != invert;
        byte |= unsigned{set} << (7 - k);
      }
      dst[x0 / 8] = static_cast<uint8_t>(byte);
    }
  }
  return bitmap;
}

// `width_px` must be the width the rows were packed from. At width 10, two bits are used and the
// mask 0x3F sets the remaining six.
void set_padding_bits(MonoBitmap& bitmap, uint32_t width_px) {
  const unsigned used = width_px % 8;
  // With a full last byte the mask would be 0xFF and overwrite real pixels; with no row bytes
  // there is no last byte to index.
  if (used == 0 || bitmap.row_bytes == 0) return;
  const auto mask = static_cast<uint8_t>(0xFFu >> used);
  for (size_t y = 0; y < bitmap.row_count; ++y) bitmap.data[y * bitmap.row_bytes + bitmap.row_bytes - 1] |= mask;
}

}  // namespace vorpin
