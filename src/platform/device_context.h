// A printer device context as the driver print uses it: the device's
// resolution and printable area, one document of pages, and a 32-bit picture
// stretched onto the page. Failures leave a code for last_error()
// (platform/spooler.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/spooler.h"

namespace vorpin {

// What device_caps can report.
enum class DeviceCap : int32_t {
  kHorzRes = 8,      // printable width, device pixels
  kVertRes = 10,     // printable height, device pixels
  kLogPixelsX = 88,  // dots per inch across
  kLogPixelsY = 90,  // dots per inch down
  kPhysicalWidth = 110,    // the whole paper's width, device pixels
  kPhysicalHeight = 111,   // the whole paper's height, device pixels
  kPhysicalOffsetX = 112,  // the printable area's left edge from the paper's, device pixels
  kPhysicalOffsetY = 113,  // the printable area's top edge from the paper's, device pixels
};

// A picture in device order: rows top to bottom, 4 bytes a pixel in the
// order blue, green, red and a fourth byte the device ignores.
struct DeviceBitmap {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

// A rectangle in device pixels; the origin is the printable area's top-left.
struct DeviceRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// A device context. Destroying it deletes the context. Coordinates are
// device pixels from the printable area's top-left corner.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  DeviceContext() = default;
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  virtual int32_t device_caps(DeviceCap cap) = 0;

  // Above 0 on success. A started document must be ended.
  virtual int32_t start_doc(const std::string& doc_name) = 0;
  virtual int32_t start_page() = 0;
  // Draws the whole picture into `dest`, scaled to fit it. The number of
  // scan lines drawn; 0 on failure.
  virtual int32_t stretch_bitmap(const DeviceRect& dest, const DeviceBitmap& picture) = 0;
  virtual int32_t end_page() = 0;
  virtual int32_t end_doc() = 0;
};

class DeviceContextFactory {
 public:
  virtual ~DeviceContextFactory() = default;

  // A context for the printer with the configuration; null on failure.
  virtual std::unique_ptr<DeviceContext> create_dc(std::string_view printer_name,
                                                   const LabelConfig& config) = 0;
};

}  // namespace vorpin
