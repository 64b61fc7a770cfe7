// The kernels of the light/dark test: SSE2, and AVX2 behind a check of
// the processor, compiled for it with a target attribute alone.
#include "printing/protocol/threshold_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <array>
#include <cstring>

namespace vorpin {

namespace {

#if defined(__SSE2__)
// Every byte with its bits in reverse order: a mask of eight pixels, the
// first in the low bit, becomes a bitmap byte, the first in the high bit.
constexpr std::array<uint8_t, 256> make_reversed() {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned r = 0;
    for (unsigned k = 0; k < 8; ++k) r |= ((v >> k) & 1u) << (7 - k);
    table[v] = static_cast<uint8_t>(r);
  }
  return table;
}
constexpr std::array<uint8_t, 256> kReversed = make_reversed();

// Two bitmap bytes from the 16 light/dark lanes of `light` (each 0 or
// 0xFF), `flip` 0xFF to invert.
inline void store_16_bits(__m128i light, uint8_t flip, uint8_t* dst) {
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(light));  // bit k: pixel k
  dst[0] = static_cast<uint8_t>(kReversed[mask & 0xFF] ^ flip);
  dst[1] = static_cast<uint8_t>(kReversed[mask >> 8] ^ flip);
}

// Four pixels' light lanes (each 32 bits of 0 or 1s): per pixel two
// partial sums, R and G, then B (A weighs 0), added.
inline __m128i light4(__m128i px, __m128i weights, __m128i below) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 lo = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi8(px, zero), weights));
  const __m128 hi = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpackhi_epi8(px, zero), weights));
  const __m128i sum = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))),
                                    _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))));
  return _mm_cmpgt_epi32(sum, below);
}

}  // namespace

// 8-bit RGBA, 16 pixels at a time: each pixel's weighted sum in 32 bits
// (madd of R, G and B, A with weight 0), compared with sum_level. Returns
// the pixels done, a multiple of 16.
size_t pack_rgba8_sse2(const uint8_t* src, size_t w, uint32_t sum_level, uint8_t flip, uint8_t* dst) {
  const __m128i weights = _mm_setr_epi16(kWeightR, kWeightG, kWeightB, 0, kWeightR, kWeightG, kWeightB, 0);
  // sum >= level  <=>  sum > level - 1; sums and level fit in 31 bits.
  const __m128i below = _mm_set1_epi32(static_cast<int32_t>(sum_level) - 1);
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi8(-1);
  const __m128i colour_bytes = _mm_set1_epi32(0x00FFFFFF);  // R, G and B of each pixel, little-endian
  const uint8_t black = static_cast<uint8_t>((sum_level == 0 ? 0xFF : 0) ^ flip);
  size_t x = 0;
  for (; x + 16 <= w; x += 16) {
    // Named, not arrays, which the compiler would keep in memory.
    const uint8_t* at = src + 4 * x;
    const __m128i px0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i px1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const __m128i px2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32));
    const __m128i px3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48));
    // Runs of white (every byte 255) and of black (R, G and B 0), the bulk
    // of a label, need no sums: white is light at every threshold, black
    // only at 0.
    const __m128i all_and = _mm_and_si128(_mm_and_si128(px0, px1), _mm_and_si128(px2, px3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(all_and, ones)) == 0xFFFF) {
      dst[x / 8] = dst[x / 8 + 1] = static_cast<uint8_t>(0xFF ^ flip);
      continue;
    }
    const __m128i all_or = _mm_and_si128(_mm_or_si128(_mm_or_si128(px0, px1), _mm_or_si128(px2, px3)), colour_bytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(all_or, zero)) == 0xFFFF) {
      dst[x / 8] = dst[x / 8 + 1] = black;
      continue;
    }
    const __m128i lanes = _mm_packs_epi16(_mm_packs_epi32(light4(px0, weights, below), light4(px1, weights, below)),
                                          _mm_packs_epi32(light4(px2, weights, below), light4(px3, weights, below)));
    store_16_bits(lanes, flip, dst + x / 8);
  }
  return x;
}

// 8-bit grey, 16 pixels at a time: v >= t  <=>  max(v, t) == v.
size_t pack_grey8_fast(const uint8_t* src, size_t w, uint8_t threshold, uint8_t flip, uint8_t* dst) {
  const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
  size_t x = 0;
  for (; x + 16 <= w; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    store_16_bits(_mm_cmpeq_epi8(_mm_max_epu8(v, t), v), flip, dst + x / 8);
  }
  return x;
}
#else
}  // namespace

size_t pack_rgba8_sse2(const uint8_t*, size_t, uint32_t, uint8_t, uint8_t*) { return 0; }
size_t pack_grey8_fast(const uint8_t*, size_t, uint8_t, uint8_t, uint8_t*) { return 0; }
#endif


#if defined(__x86_64__) && defined(__GNUC__)
// 32 pixels at a time in 256-bit registers, as pack_rgba8_sse2 does 16:
// the same sums, so the same bits. The packs work within each 128-bit half,
// which leaves groups of four pixels out of order; one permute puts them
// back before the mask is taken.
// Eight pixels' light lanes (each 32 bits of 0 or 1s): the weighted sums
// of R and G, and of B and A (weight 0), per pixel, added.
[[gnu::target("avx2")]] inline __m256i light8(__m256i px, __m256i weights, __m256i below) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256 lo = _mm256_castsi256_ps(_mm256_madd_epi16(_mm256_unpacklo_epi8(px, zero), weights));
  const __m256 hi = _mm256_castsi256_ps(_mm256_madd_epi16(_mm256_unpackhi_epi8(px, zero), weights));
  const __m256i sum = _mm256_add_epi32(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))),
                                       _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))));
  return _mm256_cmpgt_epi32(sum, below);
}

[[gnu::target("avx2")]] size_t pack_rgba8_avx2(const uint8_t* src, size_t w, uint32_t sum_level, uint8_t flip,
                                                uint8_t* dst) {
  const __m256i weights = _mm256_setr_epi16(kWeightR, kWeightG, kWeightB, 0, kWeightR, kWeightG, kWeightB, 0,
                                            kWeightR, kWeightG, kWeightB, 0, kWeightR, kWeightG, kWeightB, 0);
  const __m256i below = _mm256_set1_epi32(static_cast<int32_t>(sum_level) - 1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi8(-1);
  const __m256i colour_bytes = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i in_order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const uint8_t white = static_cast<uint8_t>(0xFF ^ flip);
  const uint8_t black = static_cast<uint8_t>((sum_level == 0 ? 0xFF : 0) ^ flip);
  size_t x = 0;
  for (; x + 32 <= w; x += 32) {
    // Named, not an array, which the compiler would copy through memory.
    const uint8_t* at = src + 4 * x;
    const __m256i px0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i px1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const __m256i px2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 64));
    const __m256i px3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 96));
    uint8_t* out = dst + x / 8;
    const __m256i all_and = _mm256_and_si256(_mm256_and_si256(px0, px1), _mm256_and_si256(px2, px3));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(all_and, ones)) == -1) {
      std::memset(out, white, 4);
      continue;
    }
    const __m256i all_or = _mm256_and_si256(
        _mm256_or_si256(_mm256_or_si256(px0, px1), _mm256_or_si256(px2, px3)), colour_bytes);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(all_or, zero)) == -1) {
      std::memset(out, black, 4);
      continue;
    }
    const __m256i lanes = _mm256_permutevar8x32_epi32(
        _mm256_packs_epi16(_mm256_packs_epi32(light8(px0, weights, below), light8(px1, weights, below)),
                           _mm256_packs_epi32(light8(px2, weights, below), light8(px3, weights, below))),
        in_order);
    const auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(lanes));  // bit k: pixel k
    for (size_t b = 0; b < 4; ++b) out[b] = static_cast<uint8_t>(kReversed[(mask >> (8 * b)) & 0xFF] ^ flip);
  }
  return x;
}

bool avx2_kernels_run_here() {
  static const bool runs = __builtin_cpu_supports("avx2");
  return runs;
}
#else
size_t pack_rgba8_avx2(const uint8_t*, size_t, uint32_t, uint8_t, uint8_t*) { return 0; }
bool avx2_kernels_run_here() { return false; }
#endif

size_t pack_rgba8_fast(const uint8_t* src, size_t w, uint32_t sum_level, uint8_t flip, uint8_t* dst) {
  const size_t wide = avx2_kernels_run_here() ? pack_rgba8_avx2(src, w, sum_level, flip, dst) : 0;
  return wide + pack_rgba8_sse2(src + 4 * wide, w - wide, sum_level, flip, dst + wide / 8);
}

}  // namespace vorpin
