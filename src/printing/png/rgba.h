// A decoded picture as 8-bit RGBA, as the driver road draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "printing/png/picture.h"

namespace vorpin {

// The picture as 8-bit RGBA, four bytes a pixel: grey is copied into R, G
// and B, a missing alpha is 255, 16-bit samples become (v + 128) / 257.
std::vector<uint8_t> to_rgba8(const Picture& picture);

}  // namespace vorpin
