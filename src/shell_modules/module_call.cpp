// Command keys of the shell's modules and their answers.
#include "shell_modules/module_call.h"

#include <utility>

#include "config/permissions.h"

namespace vorpin {

// Splits command keys and wraps the two kinds of reply. Both reply helpers return true, so a
// module can end with `return answer(...)` or `return refuse(...)` to report the call as handled.
bool is_module_call(std::string_view name) { return name.starts_with(kPluginKeyPrefix); }

std::optional<ModuleKey> split_module_key(std::string_view key) {
  if (!is_module_call(key)) return std::nullopt;
  key.remove_prefix(kPluginKeyPrefix.size());
  // The first bar separates: "plugin:a|b|c" gives module "a" and command "b|c".
  const size_t bar = key.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  // Both views point into the caller's key, which must outlive them.
  return ModuleKey{key.substr(0, bar), key.substr(bar + 1)};
}

bool answer(CommandCall& call, std::string json_text) {
  call.reply(true, std::move(json_text));
  return true;
}

bool refuse(CommandCall& call, std::string_view text) {
  call.reply(false, error_reply_text(text));
  return true;
}

}  // namespace vorpin
