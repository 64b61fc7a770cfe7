// The options of the shell's save dialog as the page gives them, and what
// the dialog makes of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/json_args.h"
#include "base/result.h"

namespace vorpin {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" for any
};

struct SaveDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<DialogFilter> filters;
};

// Reads {"options": {"title"?, "defaultPath"?, "filters"?: [{"name",
// "extensions"}]}}; the argument error text on a refused value.
Result<SaveDialogOptions> read_save_dialog_options(const CallBody& body);

// Where the dialog opens and the name it proposes, from the default path:
// an existing folder opens as it is; a path with a folder part opens that
// folder with the last part as the name; a bare name is only the name.
struct SaveDialogStart {
  std::optional<std::string> folder;
  std::optional<std::string> name;
};
SaveDialogStart save_dialog_start(const std::optional<std::string>& default_path);

// The file-name pattern of an extension, in either letter case
// ("png" -> "*.[pP][nN][gG]").
std::string extension_pattern(std::string_view extension);

}  // namespace vorpin
