// The resolution of one printer, for get_printer_dpi.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/services.h"

namespace vorpin {

// The printer's dots per inch across, read from a device context; none for
// a blank name, a printer without a context, or a value below 1.
std::optional<int32_t> query_printer_dpi(const PlatformServices& platform, std::string_view printer_name);

}  // namespace vorpin
