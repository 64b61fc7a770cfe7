// The file-system scope: grants of picked paths and the check of requests.
//
// Requests are resolved before they are compared, and the resolved path is
// the one the file commands then use: a request whose links or ".." steps
// lead out of a picked path is outside, and no check can pass on one path
// while the write goes to another.
#include "files/fs_scope.h"

#include <algorithm>

namespace vorpin {

Result<std::filesystem::path> resolve_request_path(std::string_view requested) {
  namespace fs = std::filesystem;
  if (requested.empty()) return Error{"empty path"};
  if (requested.find('\0') != std::string_view::npos) return Error{"path holds a NUL"};
  const fs::path path{std::string(requested)};
  if (!path.is_absolute()) return Error{"path is not absolute"};

  // One component at a time: every existing one is resolved through the
  // system (links, and ".." after a link, as the kernel follows them), so a
  // link met anywhere counts. Once a component is missing, the rest is taken
  // as written; a ".." there could only be judged as text, which a link
  // created later would undo, so it is refused.
  fs::path resolved = path.root_path();
  bool missing = false;
  bool folder = true;  // whether `resolved` may hold further components
  for (const fs::path& part : path.relative_path()) {
    if (part.empty() || part == ".") continue;  // "/a/b/" names the same entry as "/a/b"
    if (missing) {
      if (part == "..") return Error{"\"..\" after a missing component"};
      resolved /= part;
      continue;
    }
    if (!folder) return Error{"not a folder: " + resolved.string()};
    if (part == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    const fs::path next = resolved / part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(next, ec);
    if (status.type() == fs::file_type::not_found) {
      missing = true;
      resolved = next;
      continue;
    }
    if (ec) return Error{ec.message()};
    resolved = fs::canonical(next, ec);  // also refuses a dangling link
    if (ec) return Error{next.string() + ": " + ec.message()};
    folder = fs::is_directory(resolved, ec);
  }
  return resolved;
}

bool path_within(const std::filesystem::path& inner, const std::filesystem::path& folder) {
  auto [f, i] = std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
  return f == folder.end();
}

void FsScope::allow_file(const std::filesystem::path& picked) {
  auto resolved = resolve_request_path(picked.string());
  if (!resolved) return;
  std::lock_guard lock(mutex_);
  if (std::find(files_.begin(), files_.end(), resolved.value()) == files_.end()) files_.push_back(resolved.value());
}

void FsScope::allow_folder(const std::filesystem::path& picked) {
  auto resolved = resolve_request_path(picked.string());
  if (!resolved) return;
  std::lock_guard lock(mutex_);
  if (std::find(folders_.begin(), folders_.end(), resolved.value()) == folders_.end()) {
    folders_.push_back(resolved.value());
  }
}

Result<std::filesystem::path> FsScope::check(std::string_view requested) const {
  const Error forbidden{"forbidden path: " + std::string(requested)};
  auto resolved = resolve_request_path(requested);
  if (!resolved) return forbidden;
  std::lock_guard lock(mutex_);
  const std::filesystem::path& path = resolved.value();
  const bool allowed =
      std::find(files_.begin(), files_.end(), path) != files_.end() ||
      std::any_of(folders_.begin(), folders_.end(), [&](const auto& folder) { return path_within(path, folder); });
  if (!allowed) return forbidden;
  return path;
}

}  // namespace vorpin
