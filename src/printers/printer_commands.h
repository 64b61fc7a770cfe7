// The printer commands and the operations behind them.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "commands/command_env.h"
#include "commands/json_args.h"
#include "platform/services.h"

namespace vorpin {

// The command bodies: the reply value.
Result<ordered_json> list_printers(CommandEnv& env);
Result<ordered_json> filter_printers(CommandEnv& env, const std::string& printer_type);
Result<ordered_json> get_printer_dpi(CommandEnv& env, const std::string& printer_name);
Result<ordered_json> get_label_paper(CommandEnv& env, const std::string& printer_name, double width_mm,
                                     double height_mm);
Result<ordered_json> get_printer_details_command(CommandEnv& env);
// The diagnostic body: the listing goes to the standard output.
Status debug_wmi(CommandEnv& env);

// The discovered names unchanged, or the listing's error text.
Result<std::vector<std::string>> list_printer_names(const PlatformServices& platform, std::ostream& log);

// The names whose lower-cased form holds a keyword of the list that
// `printer_type` names; all names when it names none.
Result<std::vector<std::string>> filter_printer_names(const PlatformServices& platform,
                                                      std::string_view printer_type, std::ostream& log);

}  // namespace vorpin
