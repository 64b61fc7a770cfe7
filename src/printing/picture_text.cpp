// Label pictures as the page sends them: picture text to PNG bytes to a
// picture, and back.
#include "printing/picture_text.h"

#include <vector>

#include "base/base64.h"

namespace vorpin {

namespace {

// The PNG bytes of a picture text, with the texts of its refusals.
Result<std::vector<uint8_t>> picture_text_bytes(std::string_view picture_text) {
  auto payload = picture_text_payload(picture_text);
  if (!payload) return Error{payload.error()};
  auto bytes = decode_base64(payload.value());
  if (!bytes) return Error{"Base64 Decode Error: " + bytes.error()};
  return bytes;
}

// A decoded picture, or the codec's refusal as the reply names it.
template <class T>
Result<T> image_loaded(Result<T> decoded) {
  if (!decoded) return Error{"Image Load Error: " + decoded.error()};
  return decoded;
}

}  // namespace

Result<std::string_view> picture_text_payload(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return Error{"Invalid base64 image data"};
  std::string_view field = text.substr(comma + 1);
  field = field.substr(0, field.find(','));
  if (field.empty()) return Error{"Invalid base64 image data"};
  return field;
}

Result<Picture> decode_image_data(std::string_view picture_text) {
  auto bytes = picture_text_bytes(picture_text);
  if (!bytes) return Error{bytes.error()};
  return image_loaded(decode_picture(bytes.value()));
}

Result<PictureRows> decode_image_rows(std::string_view picture_text) {
  auto bytes = picture_text_bytes(picture_text);
  if (!bytes) return Error{bytes.error()};
  return image_loaded(decode_picture_rows(bytes.value()));
}

std::string png_data_url(std::span<const uint8_t> png_bytes) {
  return "data:image/png;base64," + encode_base64(png_bytes);
}

}  // namespace vorpin
