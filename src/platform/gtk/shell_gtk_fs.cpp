// The file-system and resources modules: the page's file commands on the
// paths of the file-system scope (see fs_commands.h). They run off the event
// loop, as writes wait for the disk, one after another in the order the
// page sent them, so that the writes of one file or handle keep their order.
#include <asio/post.hpp>

#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

bool GtkShell::fs_module(std::string_view module, std::string_view command, CommandCall& call) {
  if (!has_fs_command(module, command)) return false;
  asio::post(fs_queue_, [this, module = std::string(module), command = std::string(command),
                         body = std::move(call.body), reply = call.reply] {
    auto outcome = module == "fs" ? run_fs_command(fs_, command, body) : run_resources_command(fs_, command, body);
    if (!outcome->ok()) {
      reply(false, error_reply_text(outcome->error()));
    } else {
      reply(true, outcome->value());
    }
  });
  return true;
}

}  // namespace vorpin::shell
