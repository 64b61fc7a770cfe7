// The system fonts command.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "commands/command_env.h"

namespace vorpin {

Result<std::vector<std::string>> list_system_fonts(CommandEnv& env);

}  // namespace vorpin
