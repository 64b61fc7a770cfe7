// The dialog module's save dialog.
#include "shell_modules/dialog_module.h"

#include <string>
#include <utility>

#include "commands/json_args.h"
#include "shell_modules/module_call.h"

namespace vorpin {

// Turns the page's save options into the request the host shows, and sends the user's choice back
// through the call's reply. Options that cannot be read are refused before a dialog opens. A
// missing title becomes "Save File", and each filter's extensions become patterns in the same
// order.
SaveDialogRequest save_dialog_request(const SaveDialogOptions& options) {
  SaveDialogRequest request;
  request.title = options.title.value_or("Save File");
  SaveDialogStart start = save_dialog_start(options.default_path);
  request.folder = std::move(start.folder);
  request.name = std::move(start.name);
  for (const DialogFilter& f : options.filters) {
    SaveDialogRequest::Filter filter{f.name, {}};
    for (const std::string& ext : f.extensions) filter.patterns.push_back(extension_pattern(ext));
    request.filters.push_back(std::move(filter));
  }
  return request;
}

bool run_dialog_command(WindowHost& host, FsScope& scope, std::string_view command, CommandCall& call) {
  if (command != "save") return false;
  auto options = read_save_dialog_options(call.body);
  if (!options) return refuse(call, options.error());
  // The answer comes from the callback, so the true returned below only means the command was
  // taken on. The callback holds its own copy of reply and does not refer to call, but it holds
  // scope by reference.
  host.show_save_dialog(call.window_label, save_dialog_request(options.value()),
                        [&scope, reply = call.reply](std::optional<std::string> picked) {
                          if (!picked) {
                            reply(true, "null");
                            return;
                          }
                          scope.allow_file(*picked);
                          reply(true, reply_text(ordered_json(*picked)));
                        });
  return true;
}

}  // namespace vorpin
