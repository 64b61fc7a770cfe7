// The raw-image print commands: thin layers over the system print road,
// which judges every value itself.
#include "printing/raw_image_commands.h"
#include "printing/system_print.h"

namespace vorpin {

namespace {

// Prints the rendered image with the given quarter-turn request.
PrintOutcome print_through_driver(CommandEnv& env, const RawImagePrintArgs& args, std::optional<bool> quarter_turn) {
  if (!env.platform.spooler || !env.platform.page_printers) return Error{kNotAvailable};
  return print_image_system(env.runtime, *env.platform.spooler, *env.platform.page_printers,
                            {.printer_name = args.printer_name,
                             .picture_text = args.image_base64,
                             .source_dpi = args.dpi,
                             .label_width_mm = args.label_width_mm,
                             .label_height_mm = args.label_height_mm,
                             .offset_x_mm = args.offset_x_mm,
                             .offset_y_mm = args.offset_y_mm,
                             .quarter_turn = quarter_turn});
}

}  // namespace

PrintOutcome print_raw_image(CommandEnv& env, const RawImagePrintArgs& args) {
  return print_through_driver(env, args, std::nullopt);
}

PrintOutcome print_raw_image_cross_platform(CommandEnv& env, const RawImagePrintArgs& args) {
  return print_through_driver(env, args, args.rotate90);
}

}  // namespace vorpin
