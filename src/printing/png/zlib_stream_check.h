// What zlib refuses in a zlib stream that libdeflate takes: a dynamic block
// declaring more than 286 literal/length or 30 distance codes, the fixed
// codes' literal/length symbols 286 and 287 and distance symbols 30 and 31,
// code lengths that over-subscribe a code or leave it incomplete (beyond the
// single one-bit code zlib allows), and a distance beyond the window the
// stream's header declares. Found by walking the stream's blocks and their
// symbols without writing what they make, which costs a small part of an
// inflate for a picture of few, long matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "printing/png/zero_runs.h"

namespace vorpin {

// How a walk of a stream ended: whether zlib would inflate the whole stream
// (header, blocks, and the four bytes of its Adler sum, which is not checked
// here), making no more than the size given; and how many bytes its symbols
// had made when the walk stopped. A stream that ends early is refused where
// its bits run out, whatever size it was given.
struct ZlibStreamWalk {
  bool taken = false;
  size_t made = 0;
};

// The walk of the stream; not taken also when the stream goes on after its
// Adler sum. Every literal and copy is told to `zeros` when given. When
// the output is rows of `row_bytes` bytes (a PNG's filtered rows), the
// symbols of a row written again in the same bits are taken at once.
ZlibStreamWalk walk_zlib_stream(std::span<const uint8_t> stream, size_t size, ZeroRuns* zeros = nullptr,
                                size_t row_bytes = 0);

}  // namespace vorpin
