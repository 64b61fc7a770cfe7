// The page's file commands of the shell's file-system module, on the paths
// of the file-system scope only: write_file, read_file, read_dir, open and
// write, and the closing of an opened file through the resources module.
// Bytes travel as bytes attached to the call (posted to the application's
// origin) or as standard base64 text inside the JSON arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/fs_access.h"
#include "files/fs_scope.h"
#include "commands/json_args.h"
#include "base/result.h"

namespace vorpin {

// What the file commands share during a run: the paths the page may reach
// and the files it has opened.
struct PageFiles {
  FsScope scope;
  FileTable files;
};

// Whether the module ("fs" or "resources") has the command.
bool has_fs_command(std::string_view module, std::string_view command);

// Runs one command of the file-system module ("write_file", ...) and gives
// its reply JSON text or error text; nullopt for a command it lacks.
std::optional<Result<std::string>> run_fs_command(PageFiles& page, std::string_view command, const CallBody& body);

// Runs one command of the resources module ("close" of an opened file);
// nullopt for a command it lacks.
std::optional<Result<std::string>> run_resources_command(PageFiles& page, std::string_view command,
                                                         const CallBody& body);

}  // namespace vorpin
