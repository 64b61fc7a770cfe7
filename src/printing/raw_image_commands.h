// The raw-image print commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "commands/command_env.h"
#include "printing/print_replies.h"

namespace vorpin {

// Carries one rendered label, with its sizes and offsets, to two commands that share one driver
// print path. They differ only in the turn: the second passes `rotate90` on, the first leaves it
// unread.
struct RawImagePrintArgs {
  std::string printer_name;
  std::string image_base64;
  double label_width_mm = 0;
  double label_height_mm = 0;
  double offset_x_mm = 0;
  double offset_y_mm = 0;
  std::optional<int32_t> dpi;
  std::optional<bool> rotate90;  // only for the cross-platform command
};

PrintOutcome print_raw_image(CommandEnv& env, const RawImagePrintArgs& args);
PrintOutcome print_raw_image_cross_platform(CommandEnv& env, const RawImagePrintArgs& args);

}  // namespace vorpin
