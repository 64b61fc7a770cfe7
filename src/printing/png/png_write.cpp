// PNG encoding with libpng. libpng reports failures by longjmp, so the
// write keeps its objects with destructors outside the frame that calls
// setjmp.
#include "printing/png/png_write.h"

#include <png.h>

#include <string>

namespace vorpin {

namespace {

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

// Warnings do not stop the encoding.
void on_png_warning(png_structp, png_const_charp) {}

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

}  // namespace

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

}  // namespace vorpin
