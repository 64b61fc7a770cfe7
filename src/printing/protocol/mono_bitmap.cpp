// The 1-bit rows label jobs carry.
#include "printing/protocol/mono_bitmap.h"

#include "printing/protocol/threshold_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VORPIN_AVX2_KERNELS 1
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace vorpin {

namespace {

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

// A row of bits copied: most rows repeat the one above, and are short, so
// the copy is made here, 16 bytes at a time where SSE2 is there (the last
// 16 in one store that may overlap those before).
inline void copy_row(uint8_t* dst, const uint8_t* src, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    const auto copy16 = [&](size_t at) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at)));
    };
    for (size_t i = 0; i + 16 < n; i += 16) copy16(i);
    copy16(n - 16);
    return;
  }
#endif
  std::memcpy(dst, src, n);
}

// dst |= src over n bytes, 16 at a time where SSE2 is there.
inline void or_into(uint8_t* dst, const uint8_t* src, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(d, s));
  }
#endif
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>(dst[i] | src[i]);
}

// An 8 x 8 block of bits turned over its diagonal: byte k (from the high
// end) is row k, bit 7 - j of it column j.
inline uint64_t transpose_8x8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  return x ^ t ^ (t << 28);
}

#if defined(__SSE2__)
// Sixteen rows of 16 bytes turned into sixteen columns in place: lane k of
// v[j] becomes byte j of row k. Pairs of bytes, then of 2, 4 and 8 bytes
// are interleaved; after the last step v[j] is column j.
inline void transpose_16x16(__m128i v[16]) {
  __m128i t[16];
  for (size_t p = 0; p < 8; ++p) {
    t[p] = _mm_unpacklo_epi8(v[2 * p], v[2 * p + 1]);  // columns 0 to 7 of rows 2p and 2p + 1
    t[8 + p] = _mm_unpackhi_epi8(v[2 * p], v[2 * p + 1]);
  }
  for (size_t h = 0; h < 16; h += 8) {
    for (size_t q = 0; q < 4; ++q) {
      v[h + q] = _mm_unpacklo_epi16(t[h + 2 * q], t[h + 2 * q + 1]);
      v[h + 4 + q] = _mm_unpackhi_epi16(t[h + 2 * q], t[h + 2 * q + 1]);
    }
  }
  for (size_t b = 0; b < 16; b += 4) {
    for (size_t s = 0; s < 2; ++s) {
      t[b + s] = _mm_unpacklo_epi32(v[b + 2 * s], v[b + 2 * s + 1]);
      t[b + 2 + s] = _mm_unpackhi_epi32(v[b + 2 * s], v[b + 2 * s + 1]);
    }
  }
  for (size_t b = 0; b < 16; b += 2) {
    v[b] = _mm_unpacklo_epi64(t[b], t[b + 1]);
    v[b + 1] = _mm_unpackhi_epi64(t[b], t[b + 1]);
  }
}

// A group's column of lanes as its two new bytes (the top bits of lanes 0
// to 7, then 8 to 15, lane 7 and 15 high), and the lanes doubled, which
// brings the next old column's bits to the top.
inline uint64_t next_top_bits(__m128i& column) {
  const auto mask = static_cast<uint64_t>(_mm_movemask_epi8(column));
  column = _mm_add_epi8(column, column);
  return mask;
}

// The top bits of every group's column, the last group's in the low bytes:
// the new bytes as a little-endian load would see them.
template <size_t... G>
inline uint64_t next_new_bytes(__m128i* column, std::index_sequence<G...>) {
  return ((next_top_bits(column[G]) << (16 * (sizeof...(G) - 1 - G))) | ...);
}

// 16 Groups old rows (rows[k] the bits of row k), bytes bx to bx + 15 of
// each, turned into 2 Groups new bytes of each of the `new_rows` (at most
// 128) new rows 8 bx on, which are 0 before. Lane k of
// a group's column holds its old row k ^ 8 (the halves swapped as they are
// loaded), which is new column 15 - (k ^ 8) of the group's sixteen: the
// lowest old row's bit comes high in the first byte. The last group, the
// lowest old rows, makes the first two new bytes. The more groups, the
// fewer stores into the new rows, which lie far apart.
template <size_t Groups>
void turn_block(const uint8_t* const* rows, size_t bx, size_t new_rows, uint8_t* out, size_t new_stride) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi8(-1);
  __m128i v[Groups][16];
  bool blank = true;
  for (size_t g = 0; g < Groups; ++g) {
    const uint8_t* const* group = rows + 16 * g;
    for (size_t k = 0; k < 16; ++k) v[g][k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group[k ^ 8] + bx));
    // Most of a label is blank: a block all of one bit turns into the same.
    __m128i any = v[g][0];
    __m128i all = v[g][0];
    for (size_t k = 1; k < 16; ++k) {
      any = _mm_or_si128(any, v[g][k]);
      all = _mm_and_si128(all, v[g][k]);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) continue;  // all 0, as its columns are
    blank = false;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(all, ones)) != 0xFFFF) transpose_16x16(v[g]);
  }
  if (blank) return;  // the new bytes are 0 already
  for (size_t i = 0; 8 * i < new_rows; ++i) {
    __m128i column[Groups];
    __m128i any = zero;
    for (size_t g = 0; g < Groups; ++g) {
      column[g] = v[g][i];
      any = _mm_or_si128(any, column[g]);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) continue;  // eight new rows of 0
    uint8_t* row = out + 8 * (bx + i) * new_stride;
    for (size_t j = 0; j < std::min<size_t>(8, new_rows - 8 * i); ++j, row += new_stride) {
      const uint64_t bytes = next_new_bytes(column, std::make_index_sequence<Groups>());
      std::memcpy(row, &bytes, 2 * Groups);
    }
  }
}
#endif

#if defined(VORPIN_AVX2_KERNELS)
// transpose_16x16 on two blocks at once, one in each 128-bit half (the
// unpacks work within halves).
[[gnu::target("avx2")]] inline void transpose_16x16_halves(__m256i v[16]) {
  __m256i t[16];
  for (size_t p = 0; p < 8; ++p) {
    t[p] = _mm256_unpacklo_epi8(v[2 * p], v[2 * p + 1]);
    t[8 + p] = _mm256_unpackhi_epi8(v[2 * p], v[2 * p + 1]);
  }
  for (size_t h = 0; h < 16; h += 8) {
    for (size_t q = 0; q < 4; ++q) {
      v[h + q] = _mm256_unpacklo_epi16(t[h + 2 * q], t[h + 2 * q + 1]);
      v[h + 4 + q] = _mm256_unpackhi_epi16(t[h + 2 * q], t[h + 2 * q + 1]);
    }
  }
  for (size_t b = 0; b < 16; b += 4) {
    for (size_t s = 0; s < 2; ++s) {
      t[b + s] = _mm256_unpacklo_epi32(v[b + 2 * s], v[b + 2 * s + 1]);
      t[b + 2 + s] = _mm256_unpackhi_epi32(v[b + 2 * s], v[b + 2 * s + 1]);
    }
  }
  for (size_t b = 0; b < 16; b += 2) {
    v[b] = _mm256_unpacklo_epi64(t[b], t[b + 1]);
    v[b + 1] = _mm256_unpackhi_epi64(t[b], t[b + 1]);
  }
}

// turn_block<2> in 256-bit registers: the two groups of 16 old rows side by
// side, the lower rows (the second group) in the low half, so that one mask
// of a column gives a new row's four bytes in order. Gives the same bytes.
[[gnu::target("avx2")]] void turn_block_avx2(const uint8_t* const* rows, size_t bx, size_t new_rows, uint8_t* out,
                                             size_t new_stride) {
  __m256i v[16];
  __m256i any = _mm256_setzero_si256();
  for (size_t k = 0; k < 16; ++k) {
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k ^ 8] + bx));
    const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[16 + (k ^ 8)] + bx));
    v[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(lower), upper, 1);
    any = _mm256_or_si256(any, v[k]);
  }
  if (_mm256_testz_si256(any, any)) return;  // the new bytes are 0 already
  transpose_16x16_halves(v);
  for (size_t i = 0; 8 * i < new_rows; ++i) {
    __m256i column = v[i];
    if (_mm256_testz_si256(column, column)) continue;  // eight new rows of 0
    uint8_t* row = out + 8 * (bx + i) * new_stride;
    for (size_t j = 0; j < std::min<size_t>(8, new_rows - 8 * i); ++j, row += new_stride) {
      const auto bytes = static_cast<uint32_t>(_mm256_movemask_epi8(column));
      column = _mm256_add_epi8(column, column);
      std::memcpy(row, &bytes, 4);
    }
  }
}
#endif

// The bits of a picture's rows as they are packed, top to bottom: kept as
// they are, or turned a quarter clockwise. New pixel (nx, ny) of the turned
// bits is old pixel (ny, rows - 1 - nx): new byte nb of every new row holds
// the old rows rows - 8 nb - 1 up to rows - 8 nb - 8. The old rows are
// packed into bands of 64 counted from the bottom (the top band holds the
// rows over), and each band is turned into its new bytes as soon as it is
// packed, while it is near in the cache: a whole picture's bits read back
// in columns would come from further away. A band row that repeats the one
// above is not copied: the turn reads the row above in its place. Where
// SSE2 is there, the band's rows are kept in whole pieces of 16 bytes (zero
// past the row's end) and its blocks of 16 old rows are turned sixteen bytes
// at a time, but for the blocks of 128 columns with no bit set in any of the
// band's rows, which are left 0; 8 x 8 blocks turn the rest.
class PackedRows {
 public:
  PackedRows(size_t width_px, size_t rows, bool turned, bool wide)
      : width_px_(width_px), rows_(rows), row_bytes_((width_px + 7) / 8), turned_(turned), wide_(wide) {
    bits_.row_bytes = turned ? (rows + 7) / 8 : row_bytes_;
    bits_.row_count = turned ? width_px : rows;
    bits_.data.assign(bits_.row_bytes * bits_.row_count, 0);
    if (turned) {
#if defined(__SSE2__)
      band_stride_ = (row_bytes_ + 15) / 16 * 16;
#endif
      band_.assign((1 + kBandRows) * band_stride_, 0);
      band_rows_[0] = band_.data();
      set_in_band_.assign(band_stride_, 0);
      band_end_ = rows % kBandRows != 0 ? rows % kBandRows : std::min(rows, kBandRows);
    }
  }

  size_t row_bytes() const { return row_bytes_; }
  size_t row_count() const { return rows_; }

  // Where the bits of old row y go.
  uint8_t* row(size_t y) {
    return turned_ ? band_.data() + (1 + y - band_begin_) * band_stride_ : bits_.data.data() + y * row_bytes_;
  }

  // Row y has its bits.
  void written(size_t y) {
    if (!turned_) return;
    band_rows_[1 + y - band_begin_] = row(y);
    band_row_done(y, false);
  }

  // Row y has the bits of the row above.
  void repeat(size_t y) {
    if (!turned_) {
      copy_row(row(y), row(y) - row_bytes_, row_bytes_);
      return;
    }
    band_rows_[1 + y - band_begin_] = band_rows_[y - band_begin_];
    band_row_done(y, true);
  }

  MonoBitmap take() { return std::move(bits_); }

 private:
  static constexpr size_t kBandRows = 64;

  void band_row_done(size_t y, bool repeated) {
    if (!repeated || y == band_begin_) or_into(set_in_band_.data(), band_rows_[1 + y - band_begin_], band_stride_);
    if (y + 1 == band_end_) turn_band();
  }

  void turn_band();

  size_t width_px_;
  size_t rows_;
  size_t row_bytes_;  // of an old row
  bool turned_;
  bool wide_;  // AVX2 kernels
  MonoBitmap bits_;
  size_t band_stride_ = row_bytes_;
  std::vector<uint8_t> band_;  // turned: the row above the band, then its rows
  std::array<const uint8_t*, 1 + kBandRows> band_rows_{};  // where each of those rows' bits are
  std::vector<uint8_t> set_in_band_;  // the band's rows or-ed together
  size_t band_begin_ = 0;
  size_t band_end_ = 0;
};

void PackedRows::turn_band() {
  const size_t count = band_end_ - band_begin_;
  const uint8_t* const* rows = band_rows_.data() + 1;  // old row band_begin_ on
  const size_t out_stride = bits_.row_bytes;
  uint8_t* out = bits_.data.data();
  const size_t nb_first = (rows_ - band_end_) / 8;
  size_t over = count;  // rows at the top of the band turned 8 x 8
#if defined(__SSE2__)
  over = count % 16;
  for (size_t bx = 0; bx < row_bytes_; bx += 16) {
    const __m128i set = _mm_loadu_si128(reinterpret_cast<const __m128i*>(set_in_band_.data() + bx));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(set, _mm_setzero_si128())) == 0xFFFF) continue;  // blank: its new bytes are 0
    const size_t new_rows = std::min<size_t>(128, width_px_ - 8 * bx);
    if (count == kBandRows) {
      // 32 rows at a time: the 64 values of a whole band's four groups
      // spill to the stack at a cost above the stores they save.
      for (size_t g = 0; g < count; g += 32) {
        uint8_t* const block_out = out + nb_first + (count - g - 32) / 8;
#if defined(VORPIN_AVX2_KERNELS)
        if (wide_) {
          turn_block_avx2(rows + g, bx, new_rows, block_out, out_stride);
          continue;
        }
#endif
        turn_block<2>(rows + g, bx, new_rows, block_out, out_stride);
      }
      continue;
    }
    for (size_t g = over; g < count; g += 16) {
      turn_block<1>(rows + g, bx, new_rows, out + nb_first + (count - g - 16) / 8, out_stride);
    }
  }
#endif
  // The blocks of the rows over, the lowest first.
  for (size_t nb = nb_first + (count - over) / 8; nb < nb_first + (count + 7) / 8; ++nb) {
    const size_t below = 8 * (nb - nb_first);  // band rows below this block
    const size_t block_rows = std::min<size_t>(8, count - below);
    const uint8_t* const* bottom = rows + (count - 1 - below);  // k = 0, then upwards
    for (size_t bx = 0; bx < row_bytes_; ++bx) {
      uint64_t block = 0;
      for (size_t k = 0; k < block_rows; ++k) block |= uint64_t{(*(bottom - k))[bx]} << (56 - 8 * k);
      block = transpose_8x8(block);
      const size_t block_columns = std::min<size_t>(8, width_px_ - 8 * bx);
      uint8_t* column = out + 8 * bx * out_stride + nb;
      for (size_t j = 0; j < block_columns; ++j) column[j * out_stride] = static_cast<uint8_t>(block >> (56 - 8 * j));
    }
  }
  // The band's last row is the one above the next band.
  if (rows[count - 1] != band_.data()) std::memcpy(band_.data(), rows[count - 1], row_bytes_);
  std::fill(set_in_band_.begin(), set_in_band_.end(), uint8_t{0});
  band_begin_ = band_end_;
  band_end_ = std::min(rows_, band_end_ + kBandRows);
}

// No fast start: every pixel goes through the light test.
struct NoFastPath {
  size_t operator()(const uint8_t*, size_t, uint8_t*) const { return 0; }
};

// Packs `bitmap.row_count()` rows, each taken from rows.next(), with a
// per-pixel "light" test: a bit is set when light differs from `invert`. A
// row that repeats the one above gets its bits. Else `fast` may pack a
// start of the row in whole bytes and returns the pixels it did; the rest
// is first turned into one 0/1 byte per pixel, then eight such bytes at a
// time become one bitmap byte, the first pixel in the high bit.
template <class Rows, class Light, class Fast>
void pack_rows(Rows& rows, size_t w, size_t bpp, Light light, Fast fast, bool invert, PackedRows& bitmap) {
  const size_t whole = w / 8;
  const uint8_t flip = invert ? 1 : 0;
  std::vector<uint8_t> flags(whole * 8 + 8, 0);
  for (size_t y = 0; y < bitmap.row_count(); ++y) {
    const uint8_t* src = rows.next();
    if (rows.repeats_above()) {
      bitmap.repeat(y);
      continue;
    }
    uint8_t* dst = bitmap.row(y);
    const size_t done = fast(src, w, dst);
    for (size_t x = done; x < w; ++x) flags[x] = static_cast<uint8_t>(light(src + x * bpp) ^ flip);
    for (size_t b = done / 8; b < whole; ++b) {
      uint64_t eight;
      std::memcpy(&eight, flags.data() + 8 * b, 8);
      // Little-endian load: flag k sits in byte k; the product gathers flag k into bit 63 - k.
      dst[b] = static_cast<uint8_t>(le64(eight) * 0x8040201008040201ULL >> 56);
    }
    unsigned last = 0;
    for (size_t k = 0; k < w % 8; ++k) last |= unsigned{flags[8 * whole + k]} << (7 - k);
    if (w % 8 != 0) dst[whole] = static_cast<uint8_t>(last);
    bitmap.written(y);
  }
}

// The rows of a decoded picture, top to bottom.
class DecodedRows {
 public:
  explicit DecodedRows(const Picture& picture)
      : samples_(picture.samples.data()), stride_(size_t{picture.width} * bytes_per_pixel(picture)) {}
  const uint8_t* next() { return samples_ + stride_ * y_++; }
  bool repeats_above() const { return false; }

 private:
  const uint8_t* samples_;
  size_t stride_;
  size_t y_ = 0;
};

// The bits of a picture of the given kind whose rows `rows` hands out top
// to bottom, turned a quarter clockwise when `turned`.
template <class Rows>
MonoBitmap pack_picture(Rows& rows, uint32_t width, uint32_t height, PixelLayout layout, uint8_t bit_depth,
                        uint8_t threshold, bool invert, bool turned, PackKernels kernels) {
  const bool wide = kernels == PackKernels::widest && avx2_kernels_run_here();
  PackedRows bitmap(width, height, turned, wide);
  const bool colour = layout == PixelLayout::rgb || layout == PixelLayout::rgba;
  const size_t bpp = size_t{channel_count(layout)} * (bit_depth == 16 ? 2 : 1);
  const uint8_t flip_byte = invert ? 0xFF : 0;
  const uint32_t t = threshold;
  if (bit_depth == 16) {
    // (luma16 + 128) / 257 >= t  <=>  luma16 >= 257 t - 128
    const int64_t level = int64_t{257} * t - 128;
    if (colour) {
      const int64_t sum_level = level * kWeightSum;
      pack_rows(
          rows, width, bpp,
          [sum_level](const uint8_t* p) {
            return int64_t{kWeightR * sample16(p) + kWeightG * sample16(p + 2) + kWeightB * sample16(p + 4)} >=
                   sum_level;
          },
          NoFastPath{}, invert, bitmap);
    } else {
      pack_rows(
          rows, width, bpp, [level](const uint8_t* p) { return int64_t{sample16(p)} >= level; }, NoFastPath{},
          invert, bitmap);
    }
  } else if (colour) {
    // RGB without alpha has no fast start.
    const uint32_t sum_level = t * kWeightSum;
    const bool four = layout == PixelLayout::rgba;
    pack_rows(
        rows, width, bpp,
        [sum_level](const uint8_t* p) { return kWeightR * p[0] + kWeightG * p[1] + kWeightB * p[2] >= sum_level; },
        [four, wide, sum_level, flip_byte](const uint8_t* src, size_t w, uint8_t* dst) {
          if (!four) return size_t{0};
          return wide ? pack_rgba8_fast(src, w, sum_level, flip_byte, dst)
                      : pack_rgba8_sse2(src, w, sum_level, flip_byte, dst);
        },
        invert, bitmap);
  } else {
    // Grey with alpha has no fast start.
    const bool one = layout == PixelLayout::grey;
    pack_rows(
        rows, width, bpp, [t](const uint8_t* p) { return p[0] >= t; },
        [one, threshold, flip_byte](const uint8_t* src, size_t w, uint8_t* dst) {
          return one ? pack_grey8_fast(src, w, threshold, flip_byte, dst) : 0;
        },
        invert, bitmap);
  }
  return bitmap.take();
}

}  // namespace

MonoBitmap pack_picture_rows(const Picture& picture, uint8_t threshold, bool invert) {
  DecodedRows rows(picture);
  return pack_picture(rows, picture.width, picture.height, picture.layout, picture.bit_depth, threshold, invert,
                      false, PackKernels::widest);
}

MonoBitmap pack_label_picture(const LabelPicture& picture, uint8_t threshold, bool invert, PackKernels kernels) {
  if (picture.decoded != nullptr) {
    const Picture& decoded = *picture.decoded;
    DecodedRows rows(decoded);
    return pack_picture(rows, decoded.width, decoded.height, decoded.layout, decoded.bit_depth, threshold, invert,
                        picture.turned, kernels);
  }
  const FilteredPng& png = *picture.filtered;
  PlainPngRows rows(png);
  return pack_picture(rows, png.width, png.height, png.layout, 8, threshold, invert, picture.turned, kernels);
}

void set_padding_bits(MonoBitmap& bitmap, uint32_t width_px) {
  const unsigned used = width_px % 8;
  if (used == 0 || bitmap.row_bytes == 0) return;
  const auto mask = static_cast<uint8_t>(0xFFu >> used);
  for (size_t y = 0; y < bitmap.row_count; ++y) bitmap.data[y * bitmap.row_bytes + bitmap.row_bytes - 1] |= mask;
}

}  // namespace vorpin
