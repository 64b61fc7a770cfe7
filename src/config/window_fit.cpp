// A window's first and least size fitted into the screen it opens on: a
// window larger than a small screen would keep its lower part, with the
// size bar and the dialogs' buttons, below the screen's edge.
#include "config/window_fit.h"

#include <algorithm>

namespace vorpin {

namespace {

// A length cut down to the room there is; no room known leaves it as it is.
double fitted(double length_px, int room_px) { return room_px > 0 ? std::min(length_px, static_cast<double>(room_px)) : length_px; }

}  // namespace

WindowSettings fit_to_work_area(WindowSettings settings, WorkArea area) {
  settings.width = fitted(settings.width, area.width);
  settings.height = fitted(settings.height, area.height);
  if (settings.min_width) settings.min_width = fitted(*settings.min_width, area.width);
  if (settings.min_height) settings.min_height = fitted(*settings.min_height, area.height);
  return settings;
}

}  // namespace vorpin
