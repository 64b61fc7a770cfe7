// The raw-image print commands.
#include "commands.h"

namespace vorpin {

Status print_raw_image(CommandEnv&, const RawImagePrintArgs&) { return Error{kNotAvailable}; }
Status print_raw_image_cross_platform(CommandEnv&, const RawImagePrintArgs&) { return Error{kNotAvailable}; }

}  // namespace vorpin
