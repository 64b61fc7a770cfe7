// PNG encoding with libpng.
#pragma once

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "printing/png/picture.h"

namespace vorpin {

// PNG bytes of a picture in its own layout and bit depth.
Result<std::vector<uint8_t>> encode_png(const Picture& picture);

}  // namespace vorpin
