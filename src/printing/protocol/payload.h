// The record of a protocol print request and its reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/json_args.h"
#include "base/result.h"

namespace vorpin {

struct ProtocolPrintPayload {
  std::string printerName;
  std::string imageData;  // a PNG data URL
  double width = 0;       // mm
  double height = 0;      // mm
  double offsetX = 0;     // mm
  double offsetY = 0;     // mm
  int32_t copies = 0;
  std::optional<int32_t> dpi;
  std::string protocol;
  std::optional<bool> rotate90;
  std::optional<int32_t> printDepth;
};

// Reads the record from its object or 11-element array form; the error is
// the JSON reader's reason text.
Result<ProtocolPrintPayload> read_protocol_print_payload(const json& value);

}  // namespace vorpin
