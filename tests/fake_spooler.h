// A recording, fault-injecting spooler and device context: the only way to
// reach the failures a real scheduler does not produce on demand (a short
// write, a failing end of page, a driver refusing a configuration, ...).
//
// Every call is recorded by the name of the spooler or GDI call it stands
// for. A call named in `failures` fails with that code; every call that
// succeeds leaves kNoise as the last error, so a code read after a clean-up
// call rather than right after the failing one shows up in the text.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/spooler.h"

namespace vorpin::testing {

class FakeSpooler final : public Spooler, public DeviceContextFactory {
 public:
  static constexpr uint32_t kNoise = 0x4E4F;

  // --- Script ---
  std::set<std::string, std::less<>> printers{"Label"};
  std::map<std::string, uint32_t, std::less<>> failures;  // call -> code
  std::optional<uint32_t> short_write;                    // bytes WritePrinter reports taking
  LabelConfig defaults;                                   // the printer's default configuration
  int32_t dpi_x = 300, dpi_y = 300, horz_res = 1200, vert_res = 600;
  // The whole paper and the printable area's corner on it; 0: not told.
  int32_t physical_w = 0, physical_h = 0, physical_x = 0, physical_y = 0;
  std::optional<int32_t> stretch_result;                  // else the picture's height
  std::function<void()> on_create_dc;                     // runs first in CreateDC (may throw)

  // --- Record ---
  struct Stretch {
    DeviceRect dest;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
  };

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::string> opened;
  std::vector<PaperForm> forms;
  std::vector<LabelConfig> merged;         // as handed to the driver merge
  std::vector<LabelConfig> user_defaults;  // SetPrinter level 9
  std::vector<LabelConfig> job_defaults;   // ResetPrinter
  std::vector<RawDocInfo> documents;
  std::vector<uint8_t> written;
  std::vector<std::string> dc_printers;
  std::vector<LabelConfig> dc_configs;
  std::vector<std::string> dc_documents;
  std::vector<Stretch> stretches;

  // Records the call; true when the script lets it succeed.
  bool call(const std::string& name) {
    std::lock_guard lock(mutex_);
    calls_.push_back(name);
    if (auto it = failures.find(name); it != failures.end()) {
      set_last_error(it->second);
      return false;
    }
    set_last_error(kNoise);
    return true;
  }

  std::unique_ptr<PrinterHandle> open_printer(std::string_view name) override;
  std::unique_ptr<DeviceContext> create_dc(std::string_view printer_name, const LabelConfig& config) override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

namespace fake_detail {

class Handle final : public PrinterHandle {
 public:
  explicit Handle(FakeSpooler& s) : s_(s) {}
  ~Handle() override { s_.call("ClosePrinter"); }

  bool add_form(const PaperForm& form) override {
    s_.forms.push_back(form);
    return s_.call("AddForm");
  }
  int32_t configuration_size() override { return s_.call("DocumentProperties(0)") ? 220 : 0; }
  int32_t default_configuration(LabelConfig& out) override {
    if (!s_.call("DocumentProperties(2)")) return -1;
    out = s_.defaults;
    return 1;
  }
  int32_t merge_configuration(LabelConfig& config) override {
    s_.merged.push_back(config);
    return s_.call("DocumentProperties(10)") ? 1 : -1;
  }
  bool set_user_default(const LabelConfig& config) override {
    s_.user_defaults.push_back(config);
    return s_.call("SetPrinter(9)");
  }
  bool reset(const LabelConfig& config) override {
    s_.job_defaults.push_back(config);
    return s_.call("ResetPrinter");
  }
  bool start_doc(const RawDocInfo& doc) override {
    s_.documents.push_back(doc);
    return s_.call("StartDocPrinter");
  }
  bool start_page() override { return s_.call("StartPagePrinter"); }
  bool write(std::span<const uint8_t> bytes, uint32_t& written) override {
    written = 0;
    if (!s_.call("WritePrinter")) return false;
    written = s_.short_write ? *s_.short_write : static_cast<uint32_t>(bytes.size());
    s_.written.insert(s_.written.end(), bytes.begin(), bytes.begin() + std::min<size_t>(written, bytes.size()));
    return true;
  }
  bool end_page() override { return s_.call("EndPagePrinter"); }
  bool end_doc() override { return s_.call("EndDocPrinter"); }

 private:
  FakeSpooler& s_;
};

class Context final : public DeviceContext {
 public:
  explicit Context(FakeSpooler& s) : s_(s) {}
  ~Context() override { s_.call("DeleteDC"); }

  int32_t device_caps(DeviceCap cap) override {
    const int32_t code = static_cast<int32_t>(cap);
    if (!s_.call("GetDeviceCaps(" + std::to_string(code) + ")")) return 0;
    switch (cap) {
      case DeviceCap::kLogPixelsX: return s_.dpi_x;
      case DeviceCap::kLogPixelsY: return s_.dpi_y;
      case DeviceCap::kHorzRes: return s_.horz_res;
      case DeviceCap::kVertRes: return s_.vert_res;
      case DeviceCap::kPhysicalWidth: return s_.physical_w;
      case DeviceCap::kPhysicalHeight: return s_.physical_h;
      case DeviceCap::kPhysicalOffsetX: return s_.physical_x;
      case DeviceCap::kPhysicalOffsetY: return s_.physical_y;
    }
    return 0;
  }
  int32_t start_doc(const std::string& doc_name) override {
    s_.dc_documents.push_back(doc_name);
    return s_.call("StartDoc") ? 1 : 0;
  }
  int32_t start_page() override { return s_.call("StartPage") ? 1 : 0; }
  int32_t stretch_bitmap(const DeviceRect& dest, const DeviceBitmap& picture) override {
    FakeSpooler::Stretch st{dest, picture.width, picture.height,
                            std::vector<uint8_t>(picture.pixels,
                                                 picture.pixels + size_t(picture.width) * size_t(picture.height) * 4)};
    s_.stretches.push_back(std::move(st));
    if (!s_.call("StretchDIBits")) return 0;
    return s_.stretch_result ? *s_.stretch_result : picture.height;
  }
  int32_t end_page() override { return s_.call("EndPage") ? 1 : 0; }
  int32_t end_doc() override { return s_.call("EndDoc") ? 1 : 0; }

 private:
  FakeSpooler& s_;
};

}  // namespace fake_detail

inline std::unique_ptr<PrinterHandle> FakeSpooler::open_printer(std::string_view name) {
  opened.emplace_back(name);
  if (!call("OpenPrinter")) return nullptr;
  const std::string_view wanted = name.substr(0, name.find('\0'));
  if (!printers.contains(wanted)) {
    set_last_error(spooler_error::kInvalidPrinterName);
    return nullptr;
  }
  return std::make_unique<fake_detail::Handle>(*this);
}

inline std::unique_ptr<DeviceContext> FakeSpooler::create_dc(std::string_view printer_name, const LabelConfig& config) {
  if (on_create_dc) on_create_dc();
  dc_printers.emplace_back(printer_name);
  dc_configs.push_back(config);
  if (!call("CreateDC")) return nullptr;
  return std::make_unique<fake_detail::Context>(*this);
}

}  // namespace vorpin::testing
