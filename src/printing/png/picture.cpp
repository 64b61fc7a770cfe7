// The size of a decoded picture's pixels.
#include "printing/png/picture.h"

namespace vorpin {

unsigned channel_count(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::grey:
      return 1;
    case PixelLayout::grey_alpha:
      return 2;
    case PixelLayout::rgb:
      return 3;
    case PixelLayout::rgba:
      return 4;
  }
  // Reached only by a value outside the four layouts, which then counts as one channel.
  return 1;
}

size_t bytes_per_pixel(const Picture& picture) {
  // Any depth but 16 counts one byte a sample: 16-bit rgba gives 4 * 2 = 8.
  return size_t{channel_count(picture.layout)} * (picture.bit_depth == 16 ? 2 : 1);
}

}  // namespace vorpin
