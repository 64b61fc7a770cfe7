// A window's first and least size fitted into the screen it opens on.
#pragma once

#include "config/config.h"

namespace vorpin {

// The part of a monitor that windows may take (the screen less panels and
// docks), in device-independent pixels.
struct WorkArea {
  int width = 0;
  int height = 0;
};

// The settings with the width and height, and the least width and height,
// each cut down to the work area, so that the whole window is on screen and
// can be made as small as it; the rest unchanged. A work area that is not
// known (a side of 0 or less) changes nothing on that side.
[[nodiscard]] WindowSettings fit_to_work_area(WindowSettings settings, WorkArea area);

}  // namespace vorpin
