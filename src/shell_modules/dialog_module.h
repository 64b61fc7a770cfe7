// The dialog module: the save dialog. A path the user picks joins the
// file-system scope before the page hears of it, so that the page may write
// it; a cancelled dialog answers null.
#pragma once

#include <string_view>

#include "commands/command_call.h"
#include "files/fs_scope.h"
#include "shell_modules/save_dialog_options.h"
#include "shell_modules/window_host.h"

namespace vorpin {

// The dialog the shell shows for the page's options.
SaveDialogRequest save_dialog_request(const SaveDialogOptions& options);

// Runs one command of the dialog module for the calling window; false for a
// command the module does not have. The scope outlives the dialog.
bool run_dialog_command(WindowHost& host, FsScope& scope, std::string_view command, CommandCall& call);

}  // namespace vorpin
