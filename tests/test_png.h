// Test pictures made on the spot: PNG files written with libpng, hand-made
// chunks for files libpng would refuse to write, and a base64 encoder of
// the tests' own to form data URLs.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorpin::testing {

// A PNG to write: samples as PNG stores them (16-bit big-endian, palette
// indices one byte each), rows without gaps.
struct PngRecipe {
  uint32_t width = 0;
  uint32_t height = 0;
  int color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int bit_depth = 8;
  std::vector<uint8_t> samples;
  std::vector<png_color> palette;        // PNG_COLOR_TYPE_PALETTE
  std::vector<uint8_t> palette_alpha;    // tRNS of a palette picture
  bool transparent_colour = false;       // tRNS of a grey or RGB picture
  png_color_16 trans_colour{};
  bool interlaced = false;
  int filters = -1;      // PNG_FILTER_* flags for png_set_filter; -1 keeps libpng's choice
  size_t idat_size = 0;  // most bytes of one IDAT chunk; 0 keeps libpng's
};

// A recipe of the given size, kind and samples.
inline PngRecipe png_recipe(uint32_t width, uint32_t height, int color_type, int bit_depth, std::vector<uint8_t> samples) {
  PngRecipe s;
  s.width = width;
  s.height = height;
  s.color_type = color_type;
  s.bit_depth = bit_depth;
  s.samples = std::move(samples);
  return s;
}

// Bytes of one PNG row of the recipe.
inline size_t png_row_bytes(const PngRecipe& s) {
  int channels = 1;
  if (s.color_type == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  if (s.color_type == PNG_COLOR_TYPE_RGB) channels = 3;
  if (s.color_type == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
  return (size_t{s.width} * channels * s.bit_depth + 7) / 8;
}

namespace detail {
inline void on_write(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
inline void on_flush(png_structp) {}
inline void on_warning(png_structp, png_const_charp) {}
}  // namespace detail

// Writes the recipe as a PNG file; empty when libpng refuses the recipe.
inline std::vector<uint8_t> make_png(const PngRecipe& s) {
  std::vector<uint8_t> out;
  std::vector<png_bytep> rows(s.height);
  const size_t row_bytes = png_row_bytes(s);
  for (uint32_t y = 0; y < s.height; ++y) rows[y] = const_cast<uint8_t*>(s.samples.data()) + y * row_bytes;
  std::vector<png_color_16> trans(1, s.trans_colour);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, detail::on_warning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, detail::on_write, detail::on_flush);
  png_set_user_limits(png, 0x7fffffffU, 0x7fffffffU);
  if (s.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, s.filters);
  if (s.idat_size > 0) png_set_compression_buffer_size(png, s.idat_size);
  png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.color_type,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.palette_alpha.empty())
    png_set_tRNS(png, info, s.palette_alpha.data(), static_cast<int>(s.palette_alpha.size()), nullptr);
  if (s.transparent_colour) png_set_tRNS(png, info, nullptr, 0, trans.data());
  png_write_info(png, info);
  if (s.interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// CRC-32 of PNG chunks (type and data).
inline uint32_t png_crc(const std::vector<uint8_t>& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG signature, an IHDR chunk and an empty IDAT chunk: enough for the
// decoder to judge the header, with no image data to read.
inline std::vector<uint8_t> png_header_only(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t color_type) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<uint8_t>(v >> s));
  chunk.insert(chunk.end(), {bit_depth, color_type, 0, 0, 0});
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(13u >> s));
  out.insert(out.end(), chunk.begin(), chunk.end());
  const uint32_t crc = png_crc(chunk);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
  const std::vector<uint8_t> idat = {'I', 'D', 'A', 'T'};
  out.insert(out.end(), {0, 0, 0, 0});
  out.insert(out.end(), idat.begin(), idat.end());
  const uint32_t idat_crc = png_crc(idat);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(idat_crc >> s));
  return out;
}

// Standard base64 with padding, written apart from the program's own.
inline std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(a[(acc >> bits) & 63]);
    }
  }
  if (bits > 0) out.push_back(a[(acc << (6 - bits)) & 63]);
  while (out.size() % 4 != 0) out.push_back('=');
  return out;
}

// "data:image/png;base64," and the base64 of the bytes.
inline std::string data_url(const std::vector<uint8_t>& bytes) { return "data:image/png;base64," + base64(bytes); }

}  // namespace vorpin::testing
