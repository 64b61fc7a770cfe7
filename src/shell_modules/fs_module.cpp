// The file commands' queue.
#include "shell_modules/fs_module.h"

#include <string>
#include <utility>

#include <asio/post.hpp>

namespace vorpin {

// Turns away an unknown command before moving anything out of the call, then posts the work to the
// strand, which runs one command at a time in posting order.
bool FsModule::run(std::string_view module, std::string_view command, CommandCall& call) {
  if (!has_fs_command(module, command)) return false;
  // The names are copied because the views may end before the posted task runs.
  asio::post(queue_, [this, module = std::string(module), command = std::string(command),
                      body = std::move(call.body), reply = call.reply] {
    auto outcome = module == "fs" ? run_fs_command(page_, command, body) : run_resources_command(page_, command, body);
    if (!outcome->ok()) {
      reply(false, error_reply_text(outcome->error()));
    } else {
      reply(true, outcome->value());
    }
  });
  return true;
}

}  // namespace vorpin
