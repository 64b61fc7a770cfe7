// What every label job shares: dots, darkness and number writing.
#include "printing/protocol/job_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorpin {

namespace {

constexpr double kMmPerInch = 25.4;

// The two upper-case hexadecimal digits of every byte, high nibble first.
constexpr std::array<std::array<char, 2>, 256> make_hex_pairs() {
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t b = 0; b < 256; ++b) pairs[b] = {kHexDigitsUpper[b >> 4], kHexDigitsUpper[b & 0x0F]};
  return pairs;
}
constexpr std::array<std::array<char, 2>, 256> kHexPairs = make_hex_pairs();

// The two digits of each byte of `in` at `out`.
void write_hex_upper(std::span<const uint8_t> in, uint8_t* out) {
  size_t i = 0;
#if defined(__SSE2__)
  // 16 bytes at a time: each nibble n becomes '0' + n, and 7 more past 9
  // ('A' is '9' + 8); high and low digits are then interleaved.
  const __m128i low_nibbles = _mm_set1_epi8(0x0F);
  const __m128i zero_digit = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i letter_gap = _mm_set1_epi8('A' - '9' - 1);
  const auto digits = [&](__m128i nibbles) {
    const __m128i past_nine = _mm_cmpgt_epi8(nibbles, nine);
    return _mm_add_epi8(_mm_add_epi8(nibbles, zero_digit), _mm_and_si128(past_nine, letter_gap));
  };
  // Most of a label's bytes are blank, all bits clear: sixteen such bytes
  // are 32 zero digits.
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= in.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), zero_digit);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), zero_digit);
      continue;
    }
    const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(v, 4), low_nibbles));
    const __m128i low = digits(_mm_and_si128(v, low_nibbles));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(high, low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(high, low));
  }
#endif
  for (; i < in.size(); ++i) std::memcpy(out + 2 * i, kHexPairs[in[i]].data(), 2);
}

}  // namespace

int32_t mm_to_dots(double mm, int32_t dpi) { return round_saturating(mm / kMmPerInch * static_cast<double>(dpi)); }

int32_t darkness_for(int32_t print_depth, const DarknessColumn& column) {
  if (print_depth == 7) return column.low;
  if (print_depth == 15) return column.high;
  return column.medium;
}

void append_text(JobBytes& job, std::string_view text) { job.insert(job.end(), text.begin(), text.end()); }

void append_int(JobBytes& job, int64_t value) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  job.insert(job.end(), buf, ec == std::errc() ? end : buf);
}

void append_fixed2(JobBytes& job, double value) {
  // Wide enough for the largest double in fixed notation.
  char buf[400];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  job.insert(job.end(), buf, ec == std::errc() ? end : buf);
}

void append_line_end(JobBytes& job) {
  job.push_back('\r');
  job.push_back('\n');
}

void append_hex_upper(JobBytes& job, std::span<const uint8_t> bytes, size_t row_bytes) {
  // Written a piece at a time (a row, or 2 KiB) into a buffer of its own
  // and appended, so the job's bytes are not cleared before they are
  // written. A row the same as the one before has its digits there already.
  constexpr size_t kPiece = 2048;
  const size_t piece = row_bytes > 0 ? row_bytes : kPiece;
  std::vector<uint8_t> digits_out(2 * std::min(piece, bytes.size()));
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const std::span<const uint8_t> in = bytes.subspan(at, std::min(piece, bytes.size() - at));
    const bool repeated = row_bytes > 0 && at > 0 && std::memcmp(in.data(), in.data() - piece, in.size()) == 0;
    if (!repeated) write_hex_upper(in, digits_out.data());
    job.insert(job.end(), digits_out.data(), digits_out.data() + 2 * in.size());
  }
}

}  // namespace vorpin
