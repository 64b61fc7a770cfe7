// PNG decoding: the page's plain pictures with libdeflate (plain_png.h),
// every other file and every refusal with libpng, under kPictureMemoryLimit.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "base/result.h"
#include "printing/png/picture.h"
#include "printing/png/plain_png.h"

namespace vorpin {

// Decodes an encoded picture (PNG), recognised by its leading bytes, under
// kPictureMemoryLimit. The error is the codec's description.
Result<Picture> decode_picture(std::span<const uint8_t> bytes);

// A picture as a reader that wants one row at a time takes it: a plain PNG
// inflated with its rows still filtered (read them with PlainPngRows), or
// any other picture decoded in full.
using PictureRows = std::variant<FilteredPng, Picture>;

// decode_picture's checks and refusals, leaving a plain PNG's rows filtered.
Result<PictureRows> decode_picture_rows(std::span<const uint8_t> bytes);

}  // namespace vorpin
