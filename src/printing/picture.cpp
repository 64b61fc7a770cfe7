// Label pictures as the page sends them: picture text, strict base64, PNG
// decoding (plain pictures with libdeflate, the others with libpng) and
// encoding with libpng, quarter turn and RGBA conversion.
#include "printing/picture.h"

#include <png.h>

#include "printing/plain_png.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vorpin {

namespace {

constexpr uint8_t kInvalid = 0xFF;
constexpr char kPad = '=';
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Symbol value of every byte; kInvalid for bytes outside the alphabet ("="
// included: padding is handled apart).
constexpr std::array<uint8_t, 256> make_decode_table() {
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return table;
}
constexpr std::array<uint8_t, 256> kDecodeTable = make_decode_table();

// "Invalid byte {byte}, offset {offset}."
std::string invalid_byte(size_t offset, uint8_t byte) {
  return "Invalid byte " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
}

// Text of a size in plain decimal.
std::string decimal(uint64_t v) { return std::to_string(v); }

// --- PNG reading ------------------------------------------------------------

// The encoded bytes libpng reads from.
struct PngSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};

// One libpng read: its structures (released by the destructor), the failure
// text and where the pixels go. Objects with destructors live here, outside
// the frame that calls setjmp.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string error;
  PngSource source;
  Picture* out = nullptr;
  std::vector<png_bytep>* rows = nullptr;

  PngRead() = default;
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;
  ~PngRead() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// libpng's error callback: keeps the message and unwinds to the setjmp.
void on_png_read_error(png_structp png, png_const_charp message) {
  auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
  read->error = std::string("Format error decoding PNG: ") + (message ? message : "unknown error");
  png_longjmp(png, 1);
}

// Warnings (bad ancillary chunks and the like) do not stop the decoding.
void on_png_warning(png_structp, png_const_charp) {}

// libpng's read callback over the encoded bytes.
void on_png_read(png_structp png, png_bytep dest, size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  PngSource& s = read->source;
  if (length > s.size - s.pos) png_error(png, "unexpected end of data");
  std::memcpy(dest, s.data + s.pos, length);
  s.pos += length;
}

// Layout of a libpng colour type after expansion.
PixelLayout layout_of(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return PixelLayout::grey_alpha;
    case PNG_COLOR_TYPE_RGB:
      return PixelLayout::rgb;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return PixelLayout::rgba;
    default:
      return PixelLayout::grey;
  }
}

// Bytes a pixel takes once decoded: palette and grey below 8 bits as 8-bit
// samples, a transparency chunk as an alpha channel.
uint64_t expanded_bytes_per_pixel(png_structp png, png_infop info) {
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  unsigned channels = 1;
  switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY:
      channels = transparency ? 2 : 1;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      channels = 2;
      break;
    case PNG_COLOR_TYPE_PALETTE:
    case PNG_COLOR_TYPE_RGB:
      channels = transparency ? 4 : 3;
      break;
    default:
      channels = 4;
  }
  return channels * (png_get_bit_depth(png, info) == 16 ? 2u : 1u);
}

// The libpng calls of one decode. Returns false with read.error set when
// libpng fails. Only trivially destructible locals may live in this frame,
// as a failure returns here by longjmp.
bool run_png_read(PngRead& read) {
  png_structp png = read.png;
  png_infop info = read.info;
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &read, on_png_read);
  // Width and height are bounded only by the memory limit below.
  png_set_user_limits(png, 0x7fffffffU, 0x7fffffffU);
  // Only the pixels are read: text, profiles and the other ancillary chunks
  // are skipped unread, so none of them can make libpng allocate.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  // The memory the decoding takes, checked before libpng allocates its row
  // buffers: the pixels, their row pointers and libpng's two rows.
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const uint64_t row_bytes = uint64_t{width} * expanded_bytes_per_pixel(png, info);
  const uint64_t needed = row_bytes * height + uint64_t{height} * sizeof(png_bytep) + 2 * (row_bytes + 64);
  if (needed > kPictureMemoryLimit) {
    read.error = "Memory limit exceeded: a " + decimal(width) + " x " + decimal(height) +
                 " picture needs more than " + decimal(kPictureMemoryLimit) + " bytes";
    return false;
  }

  // Palette and grey below 8 bits to 8-bit samples, a transparency chunk
  // to an alpha channel; 16-bit samples stay 16-bit, big-endian.
  png_set_expand(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != row_bytes) {
    read.error = "Format error decoding PNG: unexpected row size";
    return false;
  }

  Picture& out = *read.out;
  out.width = width;
  out.height = height;
  out.layout = layout_of(png_get_color_type(png, info));
  out.bit_depth = static_cast<uint8_t>(png_get_bit_depth(png, info));
  out.samples.assign(static_cast<size_t>(row_bytes) * height, 0);
  read.rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*read.rows)[y] = out.samples.data() + row_bytes * y;
  png_read_image(png, read.rows->data());
  return true;
}

// --- PNG writing ------------------------------------------------------------

// One libpng write: structures, failure text and the growing output.
struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string error;
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;

  PngWrite() = default;
  PngWrite(const PngWrite&) = delete;
  PngWrite& operator=(const PngWrite&) = delete;
  ~PngWrite() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

// libpng's error callback for writing.
void on_png_write_error(png_structp png, png_const_charp message) {
  auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
  write->error = message ? message : "unknown PNG error";
  png_longjmp(png, 1);
}

// libpng's write callback: appends to the output.
void on_png_write(png_structp png, png_bytep data, size_t length) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  write->bytes.insert(write->bytes.end(), data, data + length);
}

// Nothing is buffered outside the output vector.
void on_png_flush(png_structp) {}

// libpng colour type of a layout.
int color_type_of(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::grey_alpha:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PixelLayout::rgb:
      return PNG_COLOR_TYPE_RGB;
    case PixelLayout::rgba:
      return PNG_COLOR_TYPE_RGB_ALPHA;
    case PixelLayout::grey:
      break;
  }
  return PNG_COLOR_TYPE_GRAY;
}

// The libpng calls of one encode; false with write.error set on failure.
bool run_png_write(PngWrite& write, const Picture& picture) {
  png_structp png = write.png;
  png_infop info = write.info;
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_write_fn(png, &write, on_png_write, on_png_flush);
  png_set_IHDR(png, info, picture.width, picture.height, picture.bit_depth, color_type_of(picture.layout),
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, write.rows.data());
  png_write_end(png, nullptr);
  return true;
}

// A 16-bit big-endian sample.
inline unsigned sample16(const uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

// A 16-bit sample brought to 8 bits.
inline uint8_t narrow16(unsigned v) { return static_cast<uint8_t>((v + 128) / 257); }

}  // namespace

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
  return 1;
}

size_t bytes_per_pixel(const Picture& picture) {
  return size_t{channel_count(picture.layout)} * (picture.bit_depth == 16 ? 2 : 1);
}

Result<std::string_view> picture_text_payload(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return Error{"Invalid base64 image data"};
  std::string_view field = text.substr(comma + 1);
  field = field.substr(0, field.find(','));
  if (field.empty()) return Error{"Invalid base64 image data"};
  return field;
}

Result<std::vector<uint8_t>> decode_base64(std::string_view text) {
  // The checks run in the order the page's texts rely on: first the length
  // (a final group of 1 or 5 symbols of 8 cannot be decoded; a stray last
  // byte is named instead when it is no symbol), then every symbol before
  // the final group of up to 8 bytes, then that group with its padding,
  // then the padding's length and the unused bits of the last symbol.
  const size_t n = text.size();
  const auto byte_at = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  if (n % 8 == 1 || n % 8 == 5) {
    const uint8_t last = byte_at(n - 1);
    if (last != kPad && kDecodeTable[last] == kInvalid) return Error{invalid_byte(n - 1, last)};
    return Error{"Encoded text cannot have a 6-bit remainder."};
  }

  std::vector<uint8_t> out;
  out.reserve(n / 4 * 3 + 3);
  const size_t suffix_start = n == 0 ? 0 : (n - 1) / 8 * 8;

  // Whole groups of four symbols before the final group; "=" is no symbol here.
  for (size_t i = 0; i < suffix_start; i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const uint8_t m = kDecodeTable[byte_at(i + k)];
      if (m == kInvalid) return Error{invalid_byte(i + k, byte_at(i + k))};
      v = (v << 6) | m;
    }
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }

  // The final group: symbols, then padding only after the second symbol of a quad.
  uint64_t bits = 0;
  size_t symbols = 0;
  size_t padding = 0;
  size_t first_padding = 0;
  uint8_t last_symbol = 0;
  for (size_t i = 0; suffix_start + i < n; ++i) {
    const uint8_t b = byte_at(suffix_start + i);
    if (b == kPad) {
      if (i % 4 < 2) return Error{invalid_byte(suffix_start + (padding > 0 ? first_padding : i), b)};
      if (padding == 0) first_padding = i;
      ++padding;
      continue;
    }
    if (padding > 0) return Error{invalid_byte(suffix_start + first_padding, static_cast<uint8_t>(kPad))};
    const uint8_t m = kDecodeTable[b];
    if (m == kInvalid) return Error{invalid_byte(suffix_start + i, b)};
    last_symbol = b;
    bits |= uint64_t{m} << (58 - 6 * symbols);
    ++symbols;
  }
  if ((padding + symbols) % 4 != 0) return Error{"Invalid padding"};

  // Whole bytes the final symbols carry; the bits below them must be zero.
  const size_t bytes = symbols * 6 / 8;
  const uint64_t unused = bytes == 0 ? ~uint64_t{0} : (~uint64_t{0} >> (bytes * 8));
  if ((bits & unused) != 0) return Error{"Invalid last symbol " + std::to_string(last_symbol) + ", offset " +
                                         std::to_string(suffix_start + symbols - 1) + "."};
  for (size_t k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(bits >> (56 - 8 * k)));
  return out;
}

std::string encode_base64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : kPad);
    out.push_back(kPad);
  }
  return out;
}

Result<Picture> decode_picture(std::span<const uint8_t> bytes) {
  if (bytes.size() < kPngSignature.size() ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    return Error{"The image format could not be determined"};
  }
  // The page's own pictures take the fast road; libpng reads the rest and
  // gives every refusal.
  if (auto plain = decode_plain_png(bytes)) return std::move(*plain);
  PngRead read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, on_png_read_error, on_png_warning);
  if (!read.png) return Error{"Failed to set up the PNG decoder"};
  read.info = png_create_info_struct(read.png);
  if (!read.info) return Error{"Failed to set up the PNG decoder"};
  read.source = PngSource{bytes.data(), bytes.size(), 0};
  Picture picture;
  std::vector<png_bytep> rows;
  read.out = &picture;
  read.rows = &rows;
  if (!run_png_read(read)) return Error{read.error};
  return picture;
}

Result<Picture> decode_image_data(std::string_view picture_text) {
  auto payload = picture_text_payload(picture_text);
  if (!payload) return Error{payload.error()};
  auto bytes = decode_base64(payload.value());
  if (!bytes) return Error{"Base64 Decode Error: " + bytes.error()};
  auto picture = decode_picture(bytes.value());
  if (!picture) return Error{"Image Load Error: " + picture.error()};
  return picture;
}

Result<std::vector<uint8_t>> encode_png(const Picture& picture) {
  const size_t row_bytes = size_t{picture.width} * bytes_per_pixel(picture);
  if ((picture.bit_depth != 8 && picture.bit_depth != 16) || picture.samples.size() != row_bytes * picture.height) {
    return Error{"picture samples do not match its size"};
  }
  PngWrite write;
  write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, on_png_write_error, on_png_warning);
  if (!write.png) return Error{"Failed to set up the PNG encoder"};
  write.info = png_create_info_struct(write.png);
  if (!write.info) return Error{"Failed to set up the PNG encoder"};
  write.rows.resize(picture.height);
  // libpng only reads through the row pointers while writing.
  auto* base = const_cast<uint8_t*>(picture.samples.data());
  for (uint32_t y = 0; y < picture.height; ++y) write.rows[y] = base + row_bytes * y;
  if (!run_png_write(write, picture)) return Error{write.error};
  return std::move(write.bytes);
}

std::string png_data_url(std::span<const uint8_t> png_bytes) {
  return "data:image/png;base64," + encode_base64(png_bytes);
}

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

std::vector<uint8_t> to_rgba8(const Picture& picture) {
  const size_t pixels = size_t{picture.width} * picture.height;
  std::vector<uint8_t> out(pixels * 4);
  const unsigned channels = channel_count(picture.layout);
  const bool wide = picture.bit_depth == 16;
  const size_t bpp = bytes_per_pixel(picture);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = picture.samples.data() + i * bpp;
    uint8_t c[4] = {0, 0, 0, 255};
    for (unsigned k = 0; k < channels; ++k) c[k] = wide ? narrow16(sample16(p + 2 * k)) : p[k];
    uint8_t* q = out.data() + i * 4;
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
