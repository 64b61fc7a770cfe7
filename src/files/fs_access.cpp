// File access for the page's file commands.
#include "files/fs_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "base/unique_fd.h"

namespace vorpin {

namespace fs = std::filesystem;

namespace {

// "failed to write PATH: reason" and the like.
std::string failure(std::string_view what, const fs::path& path, int err) {
  // The caller passes errno by value, so building the string here cannot change the code being
  // reported.
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// A stage file beside the target, created with the usual permission bits
// (0666 less the umask) and a name no other writer uses.
Result<std::pair<UniqueFd, fs::path>> create_stage(const fs::path& target) {
  // One generator per thread, seeded on first use, so concurrent writers need no lock here.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Sixteen hex digits of a 64-bit number plus the terminating NUL.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    // The stage must share the target's folder because rename cannot cross file systems. For
    // /a/b.txt it is /a/.b.txt.vorpin- followed by the 16 digits.
    fs::path stage = target.parent_path() / ("." + target.filename().string() + ".vorpin-" + suffix);
    // O_EXCL makes the open fail when the name exists, so a stage is never somebody else's file;
    // that one error leads to another try with a new name.
    UniqueFd fd(::open(stage.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd) return std::pair{std::move(fd), std::move(stage)};
    if (errno != EEXIST) return Error{failure("failed to write", target, errno)};
  }
  return Error{failure("failed to write", target, EEXIST)};
}

// Writes every byte at the offset, across short writes and signals.
Status write_all(int fd, std::span<const uint8_t> data, off_t offset, const fs::path& target) {
  size_t done = 0;
  while (done < data.size()) {
    // pwrite takes an explicit offset and leaves the descriptor's own position alone. If 4096 of
    // 10000 bytes are taken, the next round writes the remaining 5904 at offset + 4096.
    const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{failure("failed to write", target, errno)};
    }
    done += static_cast<size_t>(n);
  }
  return ok_status();
}

// Refuses a target that is a folder before anything is staged.
Status check_not_folder(const fs::path& target) {
  struct stat st{};
  // A stat that fails passes the check, since a target that does not exist yet is a normal case.
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Error{failure("failed to write", target, EISDIR)};
  }
  return ok_status();
}

// Makes the stage the target: its bits become the old file's, its content
// reaches the disk, then it takes the target's name. The stage is removed
// on every failure.
Status commit_stage(UniqueFd fd, const fs::path& stage, const fs::path& target) {
  struct stat old{};
  int err = 0;
  // A missing target leaves the stage with the bits it was created with. The mask drops the file
  // type and keeps the permission, setuid, setgid and sticky bits.
  if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0) err = errno;
  // The content must be on disk before the rename; otherwise a crash could leave the target's name
  // on a file whose data never arrived.
  if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
  // The close runs even after an earlier failure, and the first error is the one kept.
  if (fd.close_checked() != 0 && err == 0) err = errno;
  // The rename swaps the name in one step; a reader that already has the old file open goes on
  // seeing the old content.
  if (err == 0 && ::rename(stage.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(stage.c_str());
    return Error{failure("failed to write", target, err)};
  }
  // The new name itself reaches the disk with the folder.
  UniqueFd folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The target already has its new content here, so a failure to open or sync the folder is not
  // reported.
  if (folder) ::fsync(folder.get());
  return ok_status();
}

// Copies a file's content into the stage (a handle that keeps what is there).
Status copy_into(int to, const fs::path& from, const fs::path& target, off_t& size) {
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) return Error{failure("failed to open", target, errno)};
  std::vector<uint8_t> buffer(1 << 16);
  // Serves as the write offset during the loop and as the copied length for the caller afterwards.
  size = 0;
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{failure("failed to open", target, errno)};
    }
    if (n == 0) return ok_status();
    auto s = write_all(to, std::span(buffer.data(), static_cast<size_t>(n)), size, target);
    if (!s) return s;
    size += n;
  }
}

}  // namespace

// The target stays untouched until the rename in commit_stage. Empty data is valid and leaves an
// empty file.
Status write_file_atomic(const fs::path& target, std::span<const uint8_t> data) {
  auto folder_check = check_not_folder(target);
  if (!folder_check) return folder_check;
  auto stage = create_stage(target);
  if (!stage) return Error{stage.error()};
  auto& [fd, stage_path] = stage.value();
  auto written = write_all(fd.get(), data, 0, target);
  if (!written) {
    ::unlink(stage_path.c_str());
    // commit_stage cleans up only after its own failures, so a failed write has to remove the
    // stage here.
    return written;
  }
  return commit_stage(std::move(fd), stage_path, target);
}

// Reads until end of file instead of relying on the reported size, so a file that grows meanwhile,
// or reports size 0 as those in /proc do, is still read.
Result<std::vector<uint8_t>> read_whole_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return Error{failure("failed to open", path, errno)};
  struct stat st{};
  // Opening a folder read-only succeeds on Linux, so it has to be caught here.
  if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) return Error{failure("failed to read", path, EISDIR)};
  std::vector<uint8_t> out;
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{failure("failed to read", path, errno)};
    }
    if (n == 0) return out;
    out.insert(out.end(), buffer, buffer + n);
  }
}

Result<std::vector<FolderEntry>> list_folder(const fs::path& path) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return Error{"failed to read folder " + path.string() + ": " + ec.message()};
  std::vector<FolderEntry> entries;
  for (const fs::directory_entry& entry : it) {
    FolderEntry e;
    e.name = entry.path().filename().string();
    // The folder and file queries follow links while this one does not: a link to a folder sets
    // both is_symlink and is_directory. A query that fails yields false and the entry is still
    // listed.
    e.is_symlink = entry.is_symlink(ec);
    e.is_directory = entry.is_directory(ec);
    e.is_file = entry.is_regular_file(ec);
    entries.push_back(std::move(e));
  }
  // Directory order is unspecified, so the sort makes the result stable. It compares bytes, which
  // puts "B" before "a".
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

// ---- Handles -------------------------------------------------------------------

struct FileTable::Entry {
  fs::path target;
  UniqueFd fd;
  fs::path stage;  // empty for a file opened for reading only
  off_t position = 0;
  bool append = false;
};

// Defined here because the map's unique_ptr needs the complete Entry type to destroy its elements.
FileTable::FileTable() = default;
FileTable::~FileTable() { discard_all(); }

// Without write or append the file is opened for reading, whatever mode.read says. For writing,
// the stage is prepared in full before the entry gets an id.
Result<uint32_t> FileTable::open(const fs::path& target, const OpenMode& mode) {
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  const bool writing = mode.write || mode.append;
  struct stat st{};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!writing) {
    if (mode.create || mode.create_new || mode.truncate) return Error{failure("failed to open", target, EINVAL)};
    entry->fd = UniqueFd(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (!entry->fd) return Error{failure("failed to open", target, errno)};
  } else {
    if (exists && S_ISDIR(st.st_mode)) return Error{failure("failed to open", target, EISDIR)};
    if (mode.create_new && exists) return Error{failure("failed to open", target, EEXIST)};
    if (!exists && !mode.create && !mode.create_new) return Error{failure("failed to open", target, ENOENT)};
    auto stage = create_stage(target);
    if (!stage) return Error{stage.error()};
    entry->fd = std::move(stage.value().first);
    entry->stage = std::move(stage.value().second);
    entry->append = mode.append;
    // A handle that neither truncates nor starts anew works on a copy of
    // the file's content.
    if (exists && !mode.truncate) {
      off_t size = 0;
      auto copied = copy_into(entry->fd.get(), target, target, size);
      if (!copied) {
        ::unlink(entry->stage.c_str());
        return Error{copied.error()};
      }
      // With "hello" in the file, a plain write of "J" starts at 0 and gives "Jello"; an append
      // handle starts at 5.
      entry->position = mode.append ? size : 0;
    }
  }
  // Locked only now, so copying a large file does not hold up other handles.
  std::lock_guard lock(mutex_);
  const uint32_t rid = next_rid_++;
  entries_.emplace(rid, std::move(entry));
  return rid;
}

// The lock is held for the whole write, so writes to one handle cannot interleave and close cannot
// remove the entry midway.
Result<size_t> FileTable::write(uint32_t rid, std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(rid);
  if (it == entries_.end()) return Error{"no open file with id " + std::to_string(rid)};
  Entry& e = *it->second;
  if (e.stage.empty()) return Error{failure("failed to write", e.target, EBADF)};
  // Append handles look up the stage's end on each write, so bytes left by a partly failed write
  // are not overwritten.
  if (e.append) e.position = ::lseek(e.fd.get(), 0, SEEK_END);
  auto written = write_all(e.fd.get(), data, e.position, e.target);
  if (!written) return Error{written.error()};
  // Reached only after a complete write; a failed one leaves the position where it was.
  e.position += static_cast<off_t>(data.size());
  return data.size();
}

// The entry leaves the table under the lock, then the slow sync and rename run without it. The id
// is gone even when the commit fails, so a close cannot be retried.
Status FileTable::close(uint32_t rid) {
  std::unique_ptr<Entry> entry;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(rid);
    if (it == entries_.end()) return Error{"no open file with id " + std::to_string(rid)};
    entry = std::move(it->second);
    entries_.erase(it);
  }
  if (entry->stage.empty()) return ok_status();
  return commit_stage(std::move(entry->fd), entry->stage, entry->target);
}

bool FileTable::contains(uint32_t rid) const {
  std::lock_guard lock(mutex_);
  return entries_.contains(rid);
}

// The stages are unlinked before the map is cleared, since their paths are lost with the entries.
// next_rid_ is not reset, so ids handed out earlier do not start naming new files.
void FileTable::discard_all() {
  std::lock_guard lock(mutex_);
  for (auto& [rid, entry] : entries_) {
    if (!entry->stage.empty()) ::unlink(entry->stage.c_str());
  }
  entries_.clear();
}

}  // namespace vorpin
