// The printer commands: the reply value.
#pragma once

#include <string>

#include "base/result.h"
#include "commands/command_env.h"
#include "commands/json_args.h"

namespace vorpin {

Result<ordered_json> list_printers(CommandEnv& env);
Result<ordered_json> filter_printers(CommandEnv& env, const std::string& printer_type);
Result<ordered_json> get_printer_dpi(CommandEnv& env, const std::string& printer_name);
Result<ordered_json> get_printer_details_command(CommandEnv& env);

}  // namespace vorpin
