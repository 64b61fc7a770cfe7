// What every label job shares: dots, darkness and number writing.
#include "printing/protocol/job_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/ascii.h"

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

void append_hex_upper(JobBytes& job, std::span<const uint8_t> bytes) {
  const size_t start = job.size();
  job.resize(start + 2 * bytes.size());
  uint8_t* out = job.data() + start;
  for (const uint8_t b : bytes) {
    std::memcpy(out, kHexPairs[b].data(), 2);
    out += 2;
  }
}

}  // namespace vorpin
