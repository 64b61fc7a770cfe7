// The light/dark test of whole groups of 8-bit pixels at a time, packed
// straight into bitmap bytes (the first pixel in the high bit): SSE2
// kernels, and for RGBA one of twice the width for processors with AVX2,
// chosen when first used. Each returns the pixels it did, a whole number of
// its groups from the start of the row; the caller does the rest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorpin {

// Rec. 709 luma in integers: the weights 0.2126, 0.7152, 0.0722.
inline constexpr uint32_t kWeightR = 2126;
inline constexpr uint32_t kWeightG = 7152;
inline constexpr uint32_t kWeightB = 722;
inline constexpr uint32_t kWeightSum = 10000;

// RGBA: a pixel is light when kWeightR R + kWeightG G + kWeightB B >=
// sum_level; each bitmap byte is xor-ed with `flip`.
size_t pack_rgba8_sse2(const uint8_t* src, size_t w, uint32_t sum_level, uint8_t flip, uint8_t* dst);
size_t pack_rgba8_avx2(const uint8_t* src, size_t w, uint32_t sum_level, uint8_t flip, uint8_t* dst);

// Whether this processor runs pack_rgba8_avx2 (which does nothing where
// the build has no AVX2 kernel).
bool avx2_kernels_run_here();

// The widest RGBA kernel this processor runs, then SSE2 for what is left
// of 16 pixels or more.
size_t pack_rgba8_fast(const uint8_t* src, size_t w, uint32_t sum_level, uint8_t flip, uint8_t* dst);

// Grey: a pixel is light when its sample >= threshold.
size_t pack_grey8_fast(const uint8_t* src, size_t w, uint8_t threshold, uint8_t flip, uint8_t* dst);

}  // namespace vorpin
