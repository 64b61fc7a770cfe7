// What every label job shares: millimetres to printer dots, the darkness
// table, and number, line and hexadecimal writing into job bytes. Numbers
// are written with std::to_chars, so no locale changes a job.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/rounding.h"

namespace vorpin {

// A job as the printer receives it: ASCII command lines and, for EPL and
// TSPL, raw bitmap bytes. Never passed through a text encoding.
using JobBytes = std::vector<uint8_t>;

// Printer dots of a length: round(mm / 25.4 * dpi), the division first.
int32_t mm_to_dots(double mm, int32_t dpi);

// One language's darkness values for the page's print depths 7 (low),
// 12 (medium) and 15 (high).
struct DarknessColumn {
  int32_t low;
  int32_t medium;
  int32_t high;
};

// The darkness of a print depth: only 7 and 15 are special, every other
// value gives the medium one.
int32_t darkness_for(int32_t print_depth, const DarknessColumn& column);

// Appends ASCII text.
void append_text(JobBytes& job, std::string_view text);

// Appends a decimal integer, no padding.
void append_int(JobBytes& job, int64_t value);

// Appends a value with exactly two decimals ("50.00").
void append_fixed2(JobBytes& job, double value);

// Appends CR LF, the end of every command line.
void append_line_end(JobBytes& job);

// Appends each byte as two upper-case hexadecimal digits, high nibble first.
// Bytes that are rows of `row_bytes` (a bitmap's) are written a row at a
// time, and a row the same as the one before costs a copy of its digits.
void append_hex_upper(JobBytes& job, std::span<const uint8_t> bytes, size_t row_bytes = 0);

}  // namespace vorpin
