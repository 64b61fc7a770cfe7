// Label pictures as the page sends them: the picture text (a data URL whose
// payload is strict standard base64), PNG decoding and encoding, and the
// pixel operations both print roads share (quarter turn, 8-bit RGBA).
//
// Picture text: only the field after the first comma is read, up to the next
// comma or the end; no comma or an empty field is refused. The field is
// base64 in the standard alphabet with canonical "=" padding and zero
// leftover bits; no white space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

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

// The payload field of a picture text, or "Invalid base64 image data".
Result<std::string_view> picture_text_payload(std::string_view text);

// Strict standard base64 decoding. Errors are the decoder's own texts:
// "Invalid byte {byte}, offset {offset}.", "Encoded text cannot have a 6-bit
// remainder.", "Invalid last symbol {byte}, offset {offset}.", "Invalid padding".
Result<std::vector<uint8_t>> decode_base64(std::string_view text);

// Standard base64 with "=" padding.
std::string encode_base64(std::span<const uint8_t> bytes);

// Decodes an encoded picture (PNG), recognised by its leading bytes, under
// kPictureMemoryLimit. The error is the codec's description.
Result<Picture> decode_picture(std::span<const uint8_t> bytes);

// Picture text to picture: "Invalid base64 image data",
// "Base64 Decode Error: {decoder text}" or "Image Load Error: {codec text}".
Result<Picture> decode_image_data(std::string_view picture_text);

// PNG bytes of a picture in its own layout and bit depth.
Result<std::vector<uint8_t>> encode_png(const Picture& picture);

// "data:image/png;base64," followed by the base64 of the PNG bytes.
std::string png_data_url(std::span<const uint8_t> png_bytes);

// A quarter turn clockwise: the new picture is old-height wide; pixel
// (x, y) moves to (old height - 1 - y, x). The layout stays the same.
Picture turn_quarter_clockwise(const Picture& picture);

// The picture as 8-bit RGBA, four bytes a pixel: grey is copied into R, G
// and B, a missing alpha is 255, 16-bit samples become (v + 128) / 257.
std::vector<uint8_t> to_rgba8(const Picture& picture);

}  // namespace vorpin
