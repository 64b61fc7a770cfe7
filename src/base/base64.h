// Strict standard base64: the standard alphabet, canonical "=" padding, zero
// leftover bits, no white space.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vorpin {

// Strict standard base64 decoding. Errors are the decoder's own texts:
// "Invalid byte {byte}, offset {offset}.", "Encoded text cannot have a 6-bit
// remainder.", "Invalid last symbol {byte}, offset {offset}.", "Invalid padding".
Result<std::vector<uint8_t>> decode_base64(std::string_view text);

// Standard base64 with "=" padding.
std::string encode_base64(std::span<const uint8_t> bytes);

}  // namespace vorpin
