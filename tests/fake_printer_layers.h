// A recording stand-in for the device contexts of get_printer_dpi: it
// reaches what a driver cannot be made to do on demand, such as reporting
// no resolution. Every call is recorded by the name of the call it stands
// for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "call_log.h"
#include "platform/device_context.h"

namespace vorpin::testing {

// Device contexts of known printers at a resolution each.
class FakeDeviceContexts final : public DeviceContextFactory {
 public:
  std::map<std::string, int32_t, std::less<>> dpi_by_printer;

  std::vector<std::string> calls() const { return log_.calls(); }

  std::unique_ptr<DeviceContext> create_dc(std::string_view printer_name, const LabelConfig&) override {
    log_.add("create_dc " + std::string(printer_name));
    auto it = dpi_by_printer.find(printer_name);
    if (it == dpi_by_printer.end()) return nullptr;
    return std::make_unique<Context>(log_, it->second);
  }

 private:
  class Context final : public DeviceContext {
   public:
    Context(CallLog& log, int32_t dpi) : log_(log), dpi_(dpi) {}
    ~Context() override { log_.add("delete_dc"); }
    int32_t device_caps(DeviceCap cap) override {
      log_.add("device_caps " + std::to_string(static_cast<int32_t>(cap)));
      return cap == DeviceCap::kLogPixelsX ? dpi_ : 0;
    }
    int32_t start_doc(const std::string&) override { return 0; }
    int32_t start_page() override { return 0; }
    int32_t stretch_bitmap(const DeviceRect&, const DeviceBitmap&) override { return 0; }
    int32_t end_page() override { return 0; }
    int32_t end_doc() override { return 0; }

   private:
    CallLog& log_;
    int32_t dpi_;
  };
  CallLog log_;
};

}  // namespace vorpin::testing
