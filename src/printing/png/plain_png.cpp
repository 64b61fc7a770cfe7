// Plain PNGs in one inflate: the chunks are walked and checked, the IDAT
// data inflated by libdeflate into the filtered rows, every filter byte
// checked, and each row unfiltered when it is wanted: in place for a whole
// picture, or into a row of the reader's own for one row at a time.
#include "printing/png/plain_png.h"

#include <libdeflate.h>

#include "base/beside_thread.h"
#include "printing/png/zlib_stream_check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace vorpin {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// From this many bytes of zlib stream on, the check's walk (some 10 ns a
// byte) costs more than handing it to another thread.
constexpr size_t kWalkBesideBytes = 4096;

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One chunk of the file: its type, data and whether its CRC matches.
struct Chunk {
  std::array<uint8_t, 4> type{};
  std::span<const uint8_t> data;
  bool crc_ok = false;

  bool is(const char* name) const { return std::memcmp(type.data(), name, 4) == 0; }
  bool critical() const { return (type[0] & 0x20) == 0; }
};

// The chunk at `pos`, or nullopt for one that runs past the end or whose
// length or type libpng would refuse.
std::optional<Chunk> chunk_at(std::span<const uint8_t> bytes, size_t pos) {
  if (bytes.size() - pos < 12) return std::nullopt;
  const uint32_t length = be32(bytes.data() + pos);
  if (length > kMaxChunkLength || bytes.size() - pos - 12 < length) return std::nullopt;
  Chunk chunk;
  std::memcpy(chunk.type.data(), bytes.data() + pos + 4, 4);
  if (!std::all_of(chunk.type.begin(), chunk.type.end(), is_letter)) return std::nullopt;
  chunk.data = bytes.subspan(pos + 8, length);
  const uint32_t crc = libdeflate_crc32(0, bytes.data() + pos + 4, size_t{length} + 4);
  chunk.crc_ok = crc == be32(bytes.data() + pos + 8 + length);
  return chunk;
}

// Channels of an 8-bit colour type the fast road takes; 0 for the others.
unsigned plain_channels(uint8_t color_type) {
  switch (color_type) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

PixelLayout layout_of(unsigned channels) {
  switch (channels) {
    case 2:
      return PixelLayout::grey_alpha;
    case 3:
      return PixelLayout::rgb;
    case 4:
      return PixelLayout::rgba;
    default:
      return PixelLayout::grey;
  }
}

// A plain file as the chunk walk found it: size, channels and the pieces of
// its zlib stream, which point into the file.
struct PlainFile {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned channels = 0;
  std::vector<std::span<const uint8_t>> idat;

  size_t row_bytes() const { return size_t{width} * channels; }
  size_t filtered_size() const { return (row_bytes() + 1) * height; }
};

// The checks of a plain file up to its image data, or nullopt when the file
// is to be left to libpng.
std::optional<PlainFile> read_plain_file(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return std::nullopt;
  }
  // IHDR first: 8-bit samples of a plain colour type, deflate, filter method
  // 0, not interlaced.
  size_t pos = kSignature.size();
  const auto header = chunk_at(bytes, pos);
  if (!header || !header->is("IHDR") || header->data.size() != 13 || !header->crc_ok) return std::nullopt;
  const uint8_t* h = header->data.data();
  PlainFile file;
  file.width = be32(h);
  file.height = be32(h + 4);
  file.channels = plain_channels(h[9]);
  if (file.width == 0 || file.height == 0 || file.width > kMaxChunkLength || file.height > kMaxChunkLength ||
      h[8] != 8 || file.channels == 0 || h[10] != 0 || h[11] != 0 || h[12] != 0) {
    return std::nullopt;
  }
  // The same memory bound as libpng's road, which gives the refusal's text.
  const uint64_t row_bytes = uint64_t{file.width} * file.channels;
  const uint64_t needed = row_bytes * file.height + uint64_t{file.height} * sizeof(void*) + 2 * (row_bytes + 64);
  if (needed > kPictureMemoryLimit) return std::nullopt;

  // The IDAT chunks, one run of them, up to IEND; every other chunk before
  // IEND is ancillary and skipped, as libpng skips them here.
  bool idat_ended = false;
  bool ended = false;
  pos += 12 + header->data.size();
  while (!ended) {
    const auto chunk = chunk_at(bytes, pos);
    if (!chunk) return std::nullopt;
    pos += 12 + chunk->data.size();
    if (chunk->is("IDAT")) {
      if (idat_ended || !chunk->crc_ok) return std::nullopt;
      file.idat.push_back(chunk->data);
    } else if (chunk->is("IEND")) {
      ended = true;
    } else if (chunk->critical() || chunk->is("tRNS")) {
      return std::nullopt;  // PLTE, tRNS, a second IHDR, an unknown critical chunk
    } else {
      idat_ended = !file.idat.empty();
    }
  }
  if (file.idat.empty()) return std::nullopt;
  return file;
}

// One inflate into the filtered rows at `dest`: exactly their size, every
// input byte used, the Adler sum right, and no filter byte above 4. When
// `repeats` is given, it is set to the rows the walk shows to be Up rows of
// zero differences.
bool inflate_rows(const PlainFile& file, uint8_t* dest, std::vector<bool>* repeats) {
  std::vector<uint8_t> joined;
  std::span<const uint8_t> stream = file.idat.front();
  if (file.idat.size() > 1) {
    for (const auto& part : file.idat) joined.insert(joined.end(), part.begin(), part.end());
    stream = joined;
  }
  const size_t size = file.filtered_size();
  const size_t stride = file.row_bytes() + 1;
  // libdeflate takes streams zlib refuses (zlib_stream_check.h): those go
  // to libpng, which refuses them with zlib's words. The walk reads the
  // stream alone, so a long one is walked beside the inflate, not before it.
  // On the way it finds the rows of zeros.
  ZeroRuns zeros(stride, repeats != nullptr ? file.height : 0);
  ZeroRuns* const tracked = repeats != nullptr ? &zeros : nullptr;
  bool taken = false;
  auto walk = [&taken, stream, size, tracked, stride] { taken = walk_zlib_stream(stream, size, tracked, stride).taken; };
  std::optional<BesideRun> walker;
  if (stream.size() >= kWalkBesideBytes) walker.emplace(walk);
  if (!(walker && walker->started())) {
    walker.reset();  // a short stream, or no thread free: walked here, first
    walk();
    if (!taken) return false;
  }
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
  size_t used_in = 0;
  size_t produced = 0;
  const bool inflated = inflater && libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(), dest,
                                                                  size, &used_in, &produced) == LIBDEFLATE_SUCCESS;
  if (!inflated || used_in != stream.size() || produced != size) return false;
  // The filter bytes are checked while the walk may still be running.
  for (size_t at = 0; at < size; at += stride) {
    if (dest[at] > kPaeth) return false;
  }
  if (walker) walker->wait();
  if (!taken) return false;
  if (repeats != nullptr) {
    // A row of zeros repeats the row above when it is an Up row below the first.
    *repeats = zeros.finish();
    (*repeats)[0] = false;
    for (size_t y = 1; y < file.height; ++y) {
      if ((*repeats)[y] && dest[y * stride] != kUp) (*repeats)[y] = false;
    }
  }
  return true;
}

// The Paeth predictor: whichever of left, above and upper left is nearest
// to left + above - upper left, in that order on ties.
inline uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// dst = src + prev, byte by byte; 16 bytes at a time where SSE2 is there.
// Each stretch of src is read before dst is written, so dst may be src
// moved back within one buffer.
void add_above(uint8_t* dst, const uint8_t* src, const uint8_t* prev, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(s, p));
  }
#endif
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + prev[i]);
}

#if defined(__SSE2__)
// A pixel of Bpp (3 or 4) bytes in the low bytes of a register, and back.
template <size_t Bpp>
inline __m128i load_pixel(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, Bpp);
  return _mm_cvtsi32_si128(static_cast<int>(v));
}
template <size_t Bpp>
inline void store_pixel(uint8_t* p, __m128i v) {
  const auto u = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
  std::memcpy(p, &u, Bpp);
}

// |x| of each 16-bit lane.
inline __m128i abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

// The lanes of `a` where `mask` is set, else those of `b`.
inline __m128i select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Sub, Average and Paeth undone a pixel at a time, its Bpp bytes side by
// side in 16-bit lanes: each pixel needs the one before it done, but its
// bytes are done together. The choices are paeth()'s. A label is mostly
// one colour: where four 4-byte pixels add nothing to a prediction that is
// the pixel on their left (Sub; Average where the row above is that colour
// too; Paeth where the row above is one colour, whichever), they are that
// pixel, written in one store.
template <size_t Bpp>
void unfilter_pixels(uint8_t* dst, const uint8_t* src, const uint8_t* prev, size_t n, uint8_t filter) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = zero;  // left, unfiltered; nothing before the first pixel
  __m128i c = zero;  // upper left
  uint32_t left = 0, upper_left = 0;  // a and c as their bytes (Bpp 4)
  for (size_t i = 0; i < n;) {
    if constexpr (Bpp == 4) {
      if (i + 16 <= n) {
        const __m128i delta = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const bool adds_nothing = _mm_movemask_epi8(_mm_cmpeq_epi8(delta, zero)) == 0xFFFF;
        // Sub, and Paeth under a flat stretch (above = upper left, so it
        // predicts the left pixel), add each pixel to the one made before:
        // four at a time, the sums of the stretch's differences added to
        // the left pixel.
        const bool from_left =
            !adds_nothing &&
            (filter == kSub ||
             (filter == kPaeth &&
              _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i)),
                                               _mm_set1_epi32(static_cast<int>(upper_left)))) == 0xFFFF));
        if (from_left) {
          __m128i sums = _mm_add_epi8(delta, _mm_slli_si128(delta, 4));
          sums = _mm_add_epi8(sums, _mm_slli_si128(sums, 8));
          const __m128i made = _mm_add_epi8(sums, _mm_set1_epi32(static_cast<int>(left)));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), made);
          left = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(made, _MM_SHUFFLE(3, 3, 3, 3))));
          a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(left)), zero);
          std::memcpy(&upper_left, prev + i + 12, 4);
          c = _mm_unpacklo_epi8(load_pixel<Bpp>(prev + i + 12), zero);
          i += 16;
          continue;
        }
        if (adds_nothing) {
          const __m128i run = _mm_set1_epi32(static_cast<int>(left));
          bool same = filter == kSub;
          if (!same) {
            // Average predicts the left pixel where the row above is it;
            // Paeth where the row above is flat (above = upper left).
            const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
            const __m128i flat = filter == kPaeth ? _mm_set1_epi32(static_cast<int>(upper_left)) : run;
            same = _mm_movemask_epi8(_mm_cmpeq_epi8(above, flat)) == 0xFFFF;
          }
          if (same) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), run);
            i += 16;
            // The run goes on 64 bytes at a time while all of them add
            // nothing and the row above stays as it was.
            const __m128i flat = filter == kPaeth ? _mm_set1_epi32(static_cast<int>(upper_left)) : run;
            for (; i + 64 <= n; i += 64) {
              const auto at = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
              const __m128i any = _mm_or_si128(_mm_or_si128(at(src + i), at(src + i + 16)),
                                               _mm_or_si128(at(src + i + 32), at(src + i + 48)));
              if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xFFFF) break;
              if (filter != kSub) {
                const __m128i equal = _mm_and_si128(
                    _mm_and_si128(_mm_cmpeq_epi8(at(prev + i), flat), _mm_cmpeq_epi8(at(prev + i + 16), flat)),
                    _mm_and_si128(_mm_cmpeq_epi8(at(prev + i + 32), flat), _mm_cmpeq_epi8(at(prev + i + 48), flat)));
                if (_mm_movemask_epi8(equal) != 0xFFFF) break;
              }
              for (size_t k = 0; k < 64; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + k), run);
            }
            std::memcpy(&upper_left, prev + i - 4, 4);  // above the last pixel made
            c = _mm_unpacklo_epi8(load_pixel<Bpp>(prev + i - 4), zero);
            continue;
          }
        }
      }
    }
    const __m128i b = _mm_unpacklo_epi8(load_pixel<Bpp>(prev + i), zero);
    __m128i predicted = a;
    if (filter == kAverage) {
      predicted = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
    } else if (filter == kPaeth) {
      const __m128i pa = abs16(_mm_sub_epi16(b, c));  // |p - a| for p = a + b - c
      const __m128i pb = abs16(_mm_sub_epi16(a, c));  // |p - b|
      const __m128i pc = abs16(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));  // |p - c|
      const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
      predicted = select(_mm_cmpeq_epi16(pa, smallest), a, select(_mm_cmpeq_epi16(pb, smallest), b, c));
    }
    const __m128i d = _mm_add_epi8(load_pixel<Bpp>(src + i), _mm_packus_epi16(predicted, zero));
    store_pixel<Bpp>(dst + i, d);
    if constexpr (Bpp == 4) {
      left = static_cast<uint32_t>(_mm_cvtsi128_si32(d));
      std::memcpy(&upper_left, prev + i, 4);
    }
    a = _mm_unpacklo_epi8(d, zero);
    c = b;
    i += Bpp;
  }
}
#endif

// Undoes one row's filter: `src` the filtered samples (after the filter
// byte), `prev` the row above unfiltered (zeros above the first row), `dst`
// where the row goes; Bpp bytes a pixel. Bytes are read before the bytes
// in front of them are written, so dst may be src moved back within one
// buffer, as long as it does not reach into prev.
template <size_t Bpp>
void unfilter_row(uint8_t* dst, const uint8_t* src, const uint8_t* prev, size_t n, uint8_t filter) {
#if defined(__SSE2__)
  if constexpr (Bpp >= 3) {
    if (filter == kSub || filter == kAverage || filter == kPaeth) {
      unfilter_pixels<Bpp>(dst, src, prev, n, filter);
      return;
    }
  }
#endif
  switch (filter) {
    case kSub:
      for (size_t i = 0; i < Bpp; ++i) dst[i] = src[i];
      for (size_t i = Bpp; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + dst[i - Bpp]);
      break;
    case kUp:
      add_above(dst, src, prev, n);
      break;
    case kAverage:
      for (size_t i = 0; i < Bpp; ++i) dst[i] = static_cast<uint8_t>(src[i] + (prev[i] >> 1));
      for (size_t i = Bpp; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + ((dst[i - Bpp] + prev[i]) >> 1));
      break;
    case kPaeth:
      for (size_t i = 0; i < Bpp; ++i) dst[i] = static_cast<uint8_t>(src[i] + prev[i]);
      for (size_t i = Bpp; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + paeth(dst[i - Bpp], prev[i], prev[i - Bpp]));
      break;
    default:
      if (dst != src) std::memmove(dst, src, n);
      break;
  }
}

// Whether the n bytes are all 0, read once, 64 at a time where SSE2 is there
// (the last 16 then read in one load, overlapping what was read before).
bool all_zero(const uint8_t* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const auto load = [p](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)); };
  const auto zero = [](__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; };
  for (; i + 64 <= n; i += 64) {
    if (!zero(_mm_or_si128(_mm_or_si128(load(i), load(i + 16)), _mm_or_si128(load(i + 32), load(i + 48))))) {
      return false;
    }
  }
  if (n >= 16) {
    for (; i + 16 <= n; i += 16) {
      if (!zero(load(i))) return false;
    }
    return zero(load(n - 16));
  }
#endif
  for (; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

using UnfilterFn = void (*)(uint8_t*, const uint8_t*, const uint8_t*, size_t, uint8_t);

// The row unfilter of a channel count.
UnfilterFn unfilter_for(unsigned channels) {
  switch (channels) {
    case 1:
      return unfilter_row<1>;
    case 2:
      return unfilter_row<2>;
    case 3:
      return unfilter_row<3>;
    default:
      return unfilter_row<4>;
  }
}

}  // namespace

std::optional<FilteredPng> inflate_plain_png(std::span<const uint8_t> bytes) {
  const auto file = read_plain_file(bytes);
  if (!file) return std::nullopt;
  // Every byte is written by the inflate, so the buffer is not cleared first.
  auto rows = std::make_unique_for_overwrite<uint8_t[]>(file->filtered_size());
  std::vector<bool> repeats;
  if (!inflate_rows(*file, rows.get(), &repeats)) return std::nullopt;
  return FilteredPng{file->width, file->height, layout_of(file->channels), std::move(rows), std::move(repeats)};
}

std::optional<Picture> decode_plain_png(std::span<const uint8_t> bytes) {
  const auto file = read_plain_file(bytes);
  if (!file) return std::nullopt;
  std::vector<uint8_t> rows(file->filtered_size());
  if (!inflate_rows(*file, rows.data(), nullptr)) return std::nullopt;
  // Row y moves from y * (n + 1) + 1 to y * n as it is undone, which lies
  // before the next row's data and after the row above, now at (y - 1) * n.
  const size_t n = file->row_bytes();
  const UnfilterFn unfilter = unfilter_for(file->channels);
  const std::vector<uint8_t> zeros(n, 0);
  uint8_t* base = rows.data();
  for (size_t y = 0; y < file->height; ++y) {
    const uint8_t* row = base + y * (n + 1);
    unfilter(base + y * n, row + 1, y == 0 ? zeros.data() : base + (y - 1) * n, n, row[0]);
  }
  rows.resize(n * file->height);
  return Picture{file->width, file->height, layout_of(file->channels), 8, std::move(rows)};
}

PlainPngRows::PlainPngRows(const FilteredPng& png)
    : filtered_(png.rows.get()),
      marked_(png.repeats),
      row_bytes_(size_t{png.width} * channel_count(png.layout)),
      unfilter_(unfilter_for(channel_count(png.layout))),
      rows_(2 * row_bytes_, 0) {}

const uint8_t* PlainPngRows::next() {
  const uint8_t* src = filtered_ + y_ * (row_bytes_ + 1);
  // An Up row of zeros: the row above, where it lies. Rows that differ
  // mostly do so early, so the check of a row not marked costs little.
  repeats_ = (y_ < marked_.size() && marked_[y_]) ||
             (y_ > 0 && src[0] == kUp && src[1] == 0 && all_zero(src + 1, row_bytes_));
  ++y_;
  if (!repeats_) {
    // Rows take turns in the two halves; the other half holds the row above.
    const size_t half = 1 - last_;
    unfilter_(rows_.data() + half * row_bytes_, src + 1, rows_.data() + last_ * row_bytes_, row_bytes_, src[0]);
    last_ = half;
  }
  return rows_.data() + last_ * row_bytes_;
}

}  // namespace vorpin
