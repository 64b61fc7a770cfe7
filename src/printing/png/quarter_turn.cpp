// The quarter turn of a decoded picture.
#include "printing/png/quarter_turn.h"

#include <cstring>

namespace vorpin {

Picture turn_quarter_clockwise(const Picture& picture) {
  Picture turned;
  turned.width = picture.height;
  turned.height = picture.width;
  turned.layout = picture.layout;
  turned.bit_depth = picture.bit_depth;
  const size_t bpp = bytes_per_pixel(picture);
  turned.samples.resize(picture.samples.size());
  const size_t old_w = picture.width;
  const size_t old_h = picture.height;
  // New pixel (nx, ny) is old pixel (x = ny, y = old_h - 1 - nx).
  for (size_t ny = 0; ny < turned.height; ++ny) {
    uint8_t* dst = turned.samples.data() + ny * old_h * bpp;
    for (size_t nx = 0; nx < old_h; ++nx) {
      const uint8_t* src = picture.samples.data() + ((old_h - 1 - nx) * old_w + ny) * bpp;
      std::memcpy(dst + nx * bpp, src, bpp);
    }
  }
  return turned;
}

}  // namespace vorpin
