// The file-system scope of the pages: the paths the user picked in the
// shell's dialogs, which the page's file commands may reach for the rest of
// the run. It starts empty and only grows; nothing of it is stored.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace vorpin {

// The path a request names, with every link and "." or ".." step of its
// existing part resolved as the system resolves them; the part that does not
// exist yet is taken as written. An error for a path that is empty, relative
// or holds a NUL, whose existing part cannot be examined (a dangling link
// among it), that goes on below a file, or that holds ".." after a missing
// component.
Result<std::filesystem::path> resolve_request_path(std::string_view requested);

// Whether `inner` is `folder` or lies below it, compared component by
// component ("/a/b" does not contain "/a/bc"). Both paths resolved.
bool path_within(const std::filesystem::path& inner, const std::filesystem::path& folder);

class FsScope {
 public:
  // Grants one file picked in a save or open dialog.
  void allow_file(const std::filesystem::path& picked);
  // Grants a folder picked in a dialog, with everything below it.
  void allow_folder(const std::filesystem::path& picked);

  // The resolved path of a request inside the scope, which is the path to
  // work on; else "forbidden path: " + the path as requested.
  Result<std::filesystem::path> check(std::string_view requested) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> files_;    // resolved
  std::vector<std::filesystem::path> folders_;  // resolved
};

}  // namespace vorpin
