// Printer discovery, the printer record and the printer commands.
#include "commands.h"

namespace vorpin {

Result<ordered_json> list_printers(CommandEnv&) { return Error{kNotAvailable}; }
Result<ordered_json> filter_printers(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Result<ordered_json> get_printer_dpi(CommandEnv&, const std::string&) { return Error{kNotAvailable}; }
Result<ordered_json> get_printer_details_command(CommandEnv&) { return Error{kNotAvailable}; }

}  // namespace vorpin
