// The shell's own modules behind the permission check: a page's call
// "plugin:MODULE|COMMAND" is checked against the grants for the calling
// window and its origin, then handed to the module. A granted command that
// this shell does not carry out answers that it is not supported.
#include "commands/json_args.h"
#include "config/permissions.h"
#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

void GtkShell::install_modules() {
  set_module_check([this](std::string_view key, std::string_view window_label,
                          std::string_view origin) -> std::optional<std::string> {
    Status allowed = check_command(context_.permissions, key, window_label, origin == kAppOrigin);
    if (allowed) return std::nullopt;
    return allowed.error();
  });
  set_module_handler([this](CommandCall& call) { return run_module_call(call); });
}

bool GtkShell::run_module_call(CommandCall& call) {
  // "plugin:" MODULE "|" COMMAND
  std::string_view key = call.name;
  key.remove_prefix(kPluginKeyPrefix.size());
  const size_t bar = key.find('|');
  if (bar == std::string_view::npos) return false;
  const std::string_view module = key.substr(0, bar);
  const std::string_view command = key.substr(bar + 1);
  ShellWindow* caller = find(call.window_label);
  if (caller == nullptr) return false;

  if (module == "event") return event_module(*caller, command, call);
  if (module == "window") return window_module(*caller, command, call);
  if (module == "app") return app_module(command, call);
  if (module == "dialog") return dialog_module(*caller, command, call);
  if (module == "fs" || module == "resources") return fs_module(module, command, call);
  return false;
}

}  // namespace vorpin::shell
