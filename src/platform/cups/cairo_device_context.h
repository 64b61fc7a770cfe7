// The device context on cairo and CUPS: the queue's resolution and printable
// area, the page drawn by cairo into a PDF of the paper's size, streamed to
// the queue as one CUPS job.
#pragma once

#include <chrono>

#include "platform/cups/cups_client.h"
#include "platform/device_context.h"

namespace vorpin {

class CairoDeviceContextFactory final : public DeviceContextFactory {
 public:
  // `timeout` bounds the connect and every wait on the scheduler.
  explicit CairoDeviceContextFactory(std::chrono::milliseconds timeout = cups::kPrintTimeout) : timeout_(timeout) {}

  std::unique_ptr<DeviceContext> create_dc(std::string_view printer_name, const LabelConfig& config) override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace vorpin
