// A decoded label picture: its record and the size of its pixels. Reading
// it from the page's picture text, PNG reading and writing, the quarter
// turn and 8-bit RGBA each have a file of their own (picture_text.h,
// png_read.h, png_write.h, quarter_turn.h, rgba.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorpin {

// Channels of a decoded picture. Palette and low-bit-depth pictures are
// expanded on decoding, a transparency chunk becomes an alpha channel.
enum class PixelLayout : uint8_t { grey, grey_alpha, rgb, rgba };

// A decoded picture: rows top to bottom, pixels left to right, channels in
// layout order, no gap between rows. 16-bit samples are stored big-endian
// (two bytes, high first), as PNG keeps them.
struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  PixelLayout layout = PixelLayout::grey;
  uint8_t bit_depth = 8;  // 8 or 16
  std::vector<uint8_t> samples;
};

// Number of channels of a layout (1 to 4).
unsigned channel_count(PixelLayout layout);

// Bytes one pixel of the picture takes.
size_t bytes_per_pixel(const Picture& picture);

// Most bytes a decoded picture may take.
inline constexpr size_t kPictureMemoryLimit = 536870912;  // 512 MiB

}  // namespace vorpin
