// The 1-bit rows label jobs carry.
#include "printing/protocol/mono_bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorpin {

namespace {

// Rec. 709 luma in integers: the weights 0.2126, 0.7152, 0.0722.
constexpr uint32_t kWeightR = 2126;
constexpr uint32_t kWeightG = 7152;
constexpr uint32_t kWeightB = 722;
constexpr uint32_t kWeightSum = 10000;

// The flags of eight bytes as a little-endian load would see them.
inline uint64_t le64(uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    return v;
  } else {
    uint64_t r = 0;
    for (int k = 0; k < 8; ++k) r |= ((v >> (56 - 8 * k)) & 0xFF) << (8 * k);
    return r;
  }
}

// A 16-bit big-endian sample.
inline uint32_t sample16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// Packs rows with a per-pixel "light" test: a bit is set when light differs
// from `invert`. Each row is first turned into one 0/1 byte per pixel, a
// loop the compiler can vectorise, then eight such bytes at a time become
// one bitmap byte, the first pixel in the high bit.
template <class Light>
void pack_rows(const Picture& picture, Light light, bool invert, MonoBitmap& bitmap) {
  const size_t w = picture.width;
  const size_t bpp = bytes_per_pixel(picture);
  const size_t whole = w / 8;
  const uint8_t flip = invert ? 1 : 0;
  std::vector<uint8_t> flags(whole * 8 + 8, 0);
  for (size_t y = 0; y < bitmap.row_count; ++y) {
    const uint8_t* src = picture.samples.data() + y * w * bpp;
    uint8_t* dst = bitmap.data.data() + y * bitmap.row_bytes;
    for (size_t x = 0; x < w; ++x) flags[x] = static_cast<uint8_t>(light(src + x * bpp) ^ flip);
    for (size_t b = 0; b < whole; ++b) {
      uint64_t eight;
      std::memcpy(&eight, flags.data() + 8 * b, 8);
      // Little-endian load: flag k sits in byte k; the product gathers flag k into bit 63 - k.
      dst[b] = static_cast<uint8_t>(le64(eight) * 0x8040201008040201ULL >> 56);
    }
    unsigned last = 0;
    for (size_t k = 0; k < w % 8; ++k) last |= unsigned{flags[8 * whole + k]} << (7 - k);
    if (w % 8 != 0) dst[whole] = static_cast<uint8_t>(last);
  }
}

}  // namespace

MonoBitmap pack_picture_rows(const Picture& picture, uint8_t threshold, bool invert) {
  MonoBitmap bitmap;
  bitmap.row_bytes = (size_t{picture.width} + 7) / 8;
  bitmap.row_count = picture.height;
  bitmap.data.assign(bitmap.row_bytes * bitmap.row_count, 0);
  const bool colour = picture.layout == PixelLayout::rgb || picture.layout == PixelLayout::rgba;
  const uint32_t t = threshold;
  if (picture.bit_depth == 16) {
    // (luma16 + 128) / 257 >= t  <=>  luma16 >= 257 t - 128
    const int64_t level = int64_t{257} * t - 128;
    if (colour) {
      const int64_t sum_level = level * kWeightSum;
      pack_rows(
          picture,
          [sum_level](const uint8_t* p) {
            return int64_t{kWeightR * sample16(p) + kWeightG * sample16(p + 2) + kWeightB * sample16(p + 4)} >=
                   sum_level;
          },
          invert, bitmap);
    } else {
      pack_rows(picture, [level](const uint8_t* p) { return int64_t{sample16(p)} >= level; }, invert, bitmap);
    }
  } else if (colour) {
    const uint32_t sum_level = t * kWeightSum;
    pack_rows(
        picture, [sum_level](const uint8_t* p) { return kWeightR * p[0] + kWeightG * p[1] + kWeightB * p[2] >= sum_level; },
        invert, bitmap);
  } else {
    pack_rows(picture, [t](const uint8_t* p) { return p[0] >= t; }, invert, bitmap);
  }
  return bitmap;
}

void set_padding_bits(MonoBitmap& bitmap, uint32_t width_px) {
  const unsigned used = width_px % 8;
  if (used == 0 || bitmap.row_bytes == 0) return;
  const auto mask = static_cast<uint8_t>(0xFFu >> used);
  for (size_t y = 0; y < bitmap.row_count; ++y) bitmap.data[y * bitmap.row_bytes + bitmap.row_bytes - 1] |= mask;
}

}  // namespace vorpin
