// The user's paper forms: one line a form, "NAME W H LEFT TOP RIGHT BOTTOM"
// in thousandths of a mm, guarded by an exclusive lock while a registration
// reads and appends.
#include "platform/cups/form_registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

#include "base/unique_fd.h"

namespace vorpin {

namespace {

// A name fits one field of a line: no white space, no control characters.
bool storable_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Reads everything the descriptor holds.
std::string read_all(int fd) {
  std::string text;
  char buf[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// The form of that name in the registry's text.
std::optional<PaperForm> find_in(const std::string& text, std::string_view name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PaperForm form;
    if (!(fields >> form.name >> form.width_um >> form.height_um >> form.left_um >> form.top_um >> form.right_um >>
          form.bottom_um)) {
      continue;
    }
    if (form.name == name) return form;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path FormRegistry::default_path() {
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "vorpin" / "paper-forms";
}

PrintResult<bool> FormRegistry::add(const PaperForm& form) const {
  if (!storable_name(form.name)) return PrintFailure{PrintFailureKind::kUnsupported};
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  UniqueFd fd(::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX) != 0) return PrintFailure{PrintFailureKind::kDenied};
  const std::string text = read_all(fd.get());
  if (find_in(text, form.name)) return false;
  std::string line = (text.empty() || text.back() == '\n') ? "" : "\n";
  line += form.name + " " + std::to_string(form.width_um) + " " + std::to_string(form.height_um) +
                           " " + std::to_string(form.left_um) + " " + std::to_string(form.top_um) + " " +
                           std::to_string(form.right_um) + " " + std::to_string(form.bottom_um) + "\n";
  // One append of one short line under the lock; a failed one is taken back.
  if (::write(fd.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    if (::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0) {
      // Nothing more to do: the next reader skips the broken line.
    }
    return PrintFailure{PrintFailureKind::kDenied};
  }
  return true;
}

std::optional<PaperForm> FormRegistry::find(std::string_view name) const {
  UniqueFd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  ::flock(fd.get(), LOCK_SH);
  return find_in(read_all(fd.get()), name);
}

}  // namespace vorpin
