// The plain PNGs the page renders, decoded in one libdeflate inflate and
// unfiltered row by row in place: 8-bit grey, grey and alpha, RGB or RGBA,
// not interlaced, without palette or transparency chunk. Any other file,
// and any file this finds the least fault with (a bad CRC or Adler sum, an
// unknown critical chunk, too little or too much image data, a bad filter
// byte, a picture over the memory limit), is left to libpng, which then
// gives the same picture or its own refusal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "printing/picture.h"

namespace vorpin {

// The picture libpng would decode from the bytes, or nullopt when the file
// is to be left to libpng.
std::optional<Picture> decode_plain_png(std::span<const uint8_t> bytes);

}  // namespace vorpin
