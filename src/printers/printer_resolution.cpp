// The resolution of one printer.
#include "printers/printer_resolution.h"

#include <memory>

#include "base/unicode_text.h"
#include "platform/device_context.h"

namespace vorpin {

// The context lives only for the one reading; it is deleted before the
// value is looked at.
std::optional<int32_t> query_printer_dpi(const PlatformServices& platform, std::string_view printer_name) {
  const std::string_view name = trim_white_space(printer_name);
  if (name.empty() || platform.device_contexts == nullptr) return std::nullopt;
  int32_t dpi = 0;
  {
    std::unique_ptr<DeviceContext> dc = platform.device_contexts->create_dc(name, LabelConfig{});
    if (!dc) return std::nullopt;
    dpi = dc->device_caps(DeviceCap::kLogPixelsX);
  }
  if (dpi > 0) return dpi;
  return std::nullopt;
}

}  // namespace vorpin
