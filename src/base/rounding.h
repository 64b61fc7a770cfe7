// Rounding of lengths and sizes into the integers the devices take.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorpin {

// round(x) with halves away from zero, as a signed 32-bit integer that
// saturates at its limits; not a number gives 0.
inline int32_t round_saturating(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::round(x);  // halves away from zero
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace vorpin
