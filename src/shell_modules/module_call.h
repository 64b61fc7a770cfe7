// A page's call of one of the shell's modules: its command key
// "plugin:" MODULE "|" COMMAND, and the helpers that answer it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_call.h"

namespace vorpin {

// Whether the call names a command of the shell's modules rather than one
// of the application's.
bool is_module_call(std::string_view name);

// The module and command of a key; none when the key has no "|".
struct ModuleKey {
  std::string_view module;
  std::string_view command;
};
std::optional<ModuleKey> split_module_key(std::string_view key);

// Answers a module call with a reply JSON text; the call counts as handled.
bool answer(CommandCall& call, std::string json_text);

// Answers a module call with an error text; the call counts as handled.
bool refuse(CommandCall& call, std::string_view text);

}  // namespace vorpin
