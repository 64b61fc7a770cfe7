// PNG decoding: the plain road first, libpng for the rest. libpng reads
// through setjmp/longjmp, so each read keeps its objects with destructors
// outside the frame that calls setjmp.
#include "printing/png/png_read.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace vorpin {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr const char* kUnknownFormat = "The image format could not be determined";

// Text of a size in plain decimal.
std::string decimal(uint64_t v) { return std::to_string(v); }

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

// Whether the bytes start as a PNG file does.
bool has_png_signature(std::span<const uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// Any PNG through libpng, which gives every refusal.
Result<Picture> decode_with_libpng(std::span<const uint8_t> bytes) {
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

}  // namespace

Result<Picture> decode_picture(std::span<const uint8_t> bytes) {
  if (!has_png_signature(bytes)) return Error{kUnknownFormat};
  // The page's own pictures take the fast road; libpng reads the rest and
  // gives every refusal.
  if (auto plain = decode_plain_png(bytes)) return std::move(*plain);
  return decode_with_libpng(bytes);
}

Result<PictureRows> decode_picture_rows(std::span<const uint8_t> bytes) {
  if (!has_png_signature(bytes)) return Error{kUnknownFormat};
  if (auto plain = inflate_plain_png(bytes)) return PictureRows{std::move(*plain)};
  auto picture = decode_with_libpng(bytes);
  if (!picture) return Error{picture.error()};
  return PictureRows{std::move(picture).value()};
}

}  // namespace vorpin
