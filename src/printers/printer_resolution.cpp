// The resolution of one printer.
#include "printers/printer_resolution.h"

#include <memory>

#include "base/unicode_text.h"
#include "platform/spooler.h"

namespace vorpin {

// The queue is open only for the one reading; it is closed before the
// value is looked at.
std::optional<int32_t> query_printer_dpi(const PlatformServices& platform, std::string_view printer_name) {
  const std::string_view name = trim_white_space(printer_name);
  if (name.empty() || platform.spooler == nullptr) return std::nullopt;
  int32_t dpi = 0;
  {
    auto queue = platform.spooler->open_queue(name);
    if (!queue) return std::nullopt;
    auto resolution = queue.value()->resolution();
    if (!resolution) return std::nullopt;
    dpi = resolution.value().x;
  }
  if (dpi > 0) return dpi;
  return std::nullopt;
}

}  // namespace vorpin
