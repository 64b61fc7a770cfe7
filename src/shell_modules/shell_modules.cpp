// The permission check and the modules' table.
#include "shell_modules/shell_modules.h"

#include <string>

#include "commands/json_args.h"
#include "config/assets.h"
#include "config/permissions.h"
#include "shell_modules/app_module.h"
#include "shell_modules/dialog_module.h"
#include "shell_modules/window_module.h"

namespace vorpin {

// Checks the grant before any module sees the call, then routes it by the module part of its key.
// A module that returns true has taken over the reply; on false the call is still unanswered, so
// the error is sent here. This split is what keeps a call from being answered twice.
void ShellModules::run(CommandCall call, std::string_view origin) {
  const Status allowed = check_command(context_.permissions, call.name, call.window_label, origin == kAppOrigin);
  if (!allowed) {
    call.reply(false, error_reply_text(allowed.error()));
    return;
  }
  if (run_granted(call)) return;
  call.reply(false, error_reply_text("Command " + call.name + " is not supported by this application"));
}

bool ShellModules::run_granted(CommandCall& call) {
  const std::optional<ModuleKey> key = split_module_key(call.name);
  // A key without a bar and a window the host no longer has both end in the "not supported" reply.
  if (!key || !host_.has_window(call.window_label)) return false;
  const auto [module, command] = *key;
  if (module == "event") return run_event_command(host_, listeners_, command, call);
  if (module == "window") return run_window_command(host_, command, call);
  if (module == "app") return run_app_command(context_, host_, command, call);
  if (module == "dialog") return run_dialog_command(host_, fs_.scope(), command, call);
  if (module == "fs" || module == "resources") return fs_.run(module, command, call);
  return false;
}

}  // namespace vorpin
