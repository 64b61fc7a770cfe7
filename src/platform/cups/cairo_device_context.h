// The device context on cairo and CUPS: the queue's resolution and printable
// area, the page drawn by cairo into a PDF of the paper's size, streamed to
// the queue as one CUPS job.
#pragma once

#include "platform/device_context.h"

namespace vorpin {

class CairoDeviceContextFactory final : public DeviceContextFactory {
 public:
  std::unique_ptr<DeviceContext> create_dc(std::string_view printer_name, const LabelConfig& config) override;
};

}  // namespace vorpin
