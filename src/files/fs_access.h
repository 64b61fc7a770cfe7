// File access for the page's file commands: whole-file writes that replace
// a file in one step, reads, folder listings, and files written through a
// handle whose content lands only when the handle is closed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace vorpin {

// Replaces the file with the bytes: they go to a new file beside it that is
// then renamed over it, so the file holds either its old content or all of
// the new, never a part. An existing file keeps its permission bits.
Status write_file_atomic(const std::filesystem::path& target, std::span<const uint8_t> data);

Result<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path);

struct FolderEntry {
  std::string name;
  bool is_directory = false;
  bool is_file = false;
  bool is_symlink = false;
};

// The entries of a folder, by name.
Result<std::vector<FolderEntry>> list_folder(const std::filesystem::path& path);

// How a file is opened through a handle.
struct OpenMode {
  bool read = false;
  bool write = false;
  bool append = false;
  bool truncate = false;
  bool create = false;
  bool create_new = false;
};

// Files opened by the pages, by resource id. A file opened for writing is
// staged beside the target: writes go to the stage, closing the handle
// renames it over the target; a handle never closed changes nothing.
class FileTable {
 public:
  FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  ~FileTable();

  Result<uint32_t> open(const std::filesystem::path& target, const OpenMode& mode);
  // Writes at the handle's position; the count of bytes written.
  Result<size_t> write(uint32_t rid, std::span<const uint8_t> data);
  // Closes the handle; a written file takes the staged content now.
  Status close(uint32_t rid);
  // Whether the id names an open file.
  bool contains(uint32_t rid) const;
  // Drops every open handle and its staged content (at the end of a run).
  void discard_all();

  struct Entry;

 private:
  mutable std::mutex mutex_;
  uint32_t next_rid_ = 1;
  std::map<uint32_t, std::unique_ptr<Entry>> entries_;
};

}  // namespace vorpin
