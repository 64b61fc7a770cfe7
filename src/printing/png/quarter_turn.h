// The quarter turn of a decoded picture.
#pragma once

#include "printing/png/picture.h"

namespace vorpin {

// A quarter turn clockwise: the new picture is old-height wide; pixel
// (x, y) moves to (old height - 1 - y, x). The layout stays the same.
Picture turn_quarter_clockwise(const Picture& picture);

}  // namespace vorpin
