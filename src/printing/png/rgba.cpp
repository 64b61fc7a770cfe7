// A decoded picture as 8-bit RGBA.
#include "printing/png/rgba.h"

namespace vorpin {

namespace {

// A 16-bit big-endian sample.
inline unsigned sample16(const uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

// A 16-bit sample brought to 8 bits.
inline uint8_t narrow16(unsigned v) { return static_cast<uint8_t>((v + 128) / 257); }

}  // namespace

// Reads the samples as rows packed without padding, so they must hold at least width * height *
// bytes_per_pixel bytes; that size is not checked here.
std::vector<uint8_t> to_rgba8(const Picture& picture) {
  const size_t pixels = size_t{picture.width} * picture.height;
  std::vector<uint8_t> out(pixels * 4);
  const unsigned channels = channel_count(picture.layout);
  const bool wide = picture.bit_depth == 16;
  const size_t bpp = bytes_per_pixel(picture);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = picture.samples.data() + i * bpp;
    uint8_t c[4] = {0, 0, 0, 255};
    // Sample k of a 16-bit pixel starts at byte 2k: bytes 80 00 make 32768, and (32768 + 128) /
    // 257 gives 128.
    for (unsigned k = 0; k < channels; ++k) c[k] = wide ? narrow16(sample16(p + 2 * k)) : p[k];
    uint8_t* q = out.data() + i * 4;
    // With two channels the second sample is alpha, not green, so it must go to q[3].
    if (channels <= 2) {
      q[0] = q[1] = q[2] = c[0];
      q[3] = channels == 2 ? c[1] : 255;
    } else {
      q[0] = c[0];
      q[1] = c[1];
      q[2] = c[2];
      q[3] = channels == 4 ? c[3] : 255;
    }
  }
  return out;
}

}  // namespace vorpin
