// The file-system and resources modules: the page's file commands on the
// paths of the file-system scope (see fs_commands.h), run on the event loop
// so that the writes of one handle keep their order.
#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

bool GtkShell::fs_module(std::string_view module, std::string_view command, CommandCall& call) {
  auto outcome = module == "fs" ? run_fs_command(fs_, command, call.body)
                                : run_resources_command(fs_, command, call.body);
  if (!outcome) return false;
  if (!outcome->ok()) return refuse(call, outcome->error());
  return answer(call, outcome->value());
}

}  // namespace vorpin::shell
