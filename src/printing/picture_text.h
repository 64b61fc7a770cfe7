// Label pictures as the page sends them: the picture text, a data URL whose
// payload is strict standard base64 of a PNG file.
//
// Picture text: only the field after the first comma is read, up to the next
// comma or the end; no comma or an empty field is refused. The field is
// base64 in the standard alphabet with canonical "=" padding and zero
// leftover bits; no white space.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "printing/png/picture.h"
#include "printing/png/png_read.h"

namespace vorpin {

// The payload field of a picture text, or "Invalid base64 image data".
Result<std::string_view> picture_text_payload(std::string_view text);

// Picture text to picture: "Invalid base64 image data",
// "Base64 Decode Error: {decoder text}" or "Image Load Error: {codec text}".
Result<Picture> decode_image_data(std::string_view picture_text);

// Picture text to a picture read one row at a time (decode_picture_rows),
// with the refusals of decode_image_data.
Result<PictureRows> decode_image_rows(std::string_view picture_text);

// "data:image/png;base64," followed by the base64 of the PNG bytes.
std::string png_data_url(std::span<const uint8_t> png_bytes);

}  // namespace vorpin
