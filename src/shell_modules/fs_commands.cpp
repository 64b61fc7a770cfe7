// The page's file commands: arguments, the scope check, then the access.
#include "shell_modules/fs_commands.h"

#include <limits>

#include "base/base64.h"

namespace vorpin {

namespace {

// Finds the handler for a module and command name in one table and runs it on the page's scope and
// open files. Handlers that take a path put it through page.scope.check before the disk is
// touched. open turns a checked path into a resource id, and write and close then work on that id
// alone. Success is a JSON text, a failed step returns its error at once, and a name not in the
// table gives nullopt.
constexpr const char* kNull = "null";

// The bytes of a data argument: the bytes attached to the call when its
// arguments leave the key out, else the key's base64 text, decoded into
// `decoded`.
Result<std::span<const uint8_t>> arg_bytes(const CallBody& body, std::string_view command, std::string_view key,
                                           std::vector<uint8_t>& decoded) {
  // The key wins when a call has both the key and an attachment. The span returned here points
  // into body, so it is valid only as long as body is.
  if (body.has_attachment && body.value.is_object() && !body.value.contains(key)) {
    return std::span<const uint8_t>(body.bytes);
  }
  auto text = arg_string(body, command, key);
  if (!text) return Error{text.error()};
  auto bytes = decode_base64(text.value());
  if (!bytes) return Error{arg_error(command, key, bytes.error())};
  // Moved into the caller's vector because the returned span does not own its bytes; a local
  // vector would leave it dangling.
  decoded = std::move(bytes).value();
  return std::span<const uint8_t>(decoded);
}

// The path argument, resolved inside the scope.
Result<std::filesystem::path> scoped_path(PageFiles& page, const CallBody& body, std::string_view command) {
  auto path = arg_string(body, command, "path");
  if (!path) return Error{path.error()};
  // Later steps must use the path that check returns, not the page's text.
  return page.scope.check(path.value());
}

// A resource id argument.
Result<uint32_t> arg_rid(const CallBody& body, std::string_view command) {
  auto rid = arg_i64(body, command, "rid");
  if (!rid) return Error{rid.error()};
  // The argument arrives as a signed 64-bit number, so the range is checked before narrowing:
  // 4294967295 passes, while -1 and 4294967296 are refused instead of wrapping round to another
  // file's id.
  if (rid.value() < 0 || rid.value() > std::numeric_limits<uint32_t>::max()) {
    return Error{arg_error(command, "rid", invalid_value(json(rid.value()), "u32"))};
  }
  return static_cast<uint32_t>(rid.value());
}

// The optional "options" record of open: flags, each false when absent.
Result<OpenMode> arg_open_mode(const CallBody& body) {
  OpenMode mode;
  auto options = lookup_arg(body, "open", "options", true);
  if (!options) return Error{arg_error("open", "options", options.error())};
  // Without options all flags keep the defaults of OpenMode.
  if (options.value() == nullptr) return mode;
  if (!options.value()->is_object()) {
    return Error{arg_error("open", "options", invalid_type(*options.value(), "struct OpenOptions"))};
  }
  // Pairs each key with the field it sets, so a new flag needs one more entry here. Keys not in
  // this list are ignored.
  const std::pair<const char*, bool*> flags[] = {{"append", &mode.append}, {"create", &mode.create},
                                                 {"createNew", &mode.create_new}, {"read", &mode.read},
                                                 {"truncate", &mode.truncate}, {"write", &mode.write}};
  for (const auto& [name, out] : flags) {
    const auto it = options.value()->find(name);
    // A null flag counts as absent and leaves the default in place.
    if (it == options.value()->end() || it->is_null()) continue;
    auto flag = read_bool(*it);
    // One flag of the wrong type refuses the whole call, and the message names it.
    if (!flag) return Error{arg_error("open", "options", flag.error() + " at `" + name + "`")};
    *out = flag.value();
  }
  return mode;
}

// Replaces a picked file with the given bytes.
Result<std::string> write_file(PageFiles& page, const CallBody& body) {
  auto requested = arg_string(body, "write_file", "path");
  if (!requested) return Error{requested.error()};
  // Declared here so that it outlives data, which may point into it until the write is done.
  std::vector<uint8_t> decoded;
  auto data = arg_bytes(body, "write_file", "data", decoded);
  if (!data) return Error{data.error()};
  // Checked after both arguments are read, so a malformed data argument is reported before a path
  // outside the scope. Nothing has been written at this point.
  auto path = page.scope.check(requested.value());
  if (!path) return Error{path.error()};
  auto written = write_file_atomic(path.value(), data.value());
  if (!written) return Error{written.error()};
  return std::string(kNull);
}

// A picked file's bytes as base64 text.
Result<std::string> read_file(PageFiles& page, const CallBody& body) {
  auto path = scoped_path(page, body, "read_file");
  if (!path) return Error{path.error()};
  auto bytes = read_whole_file(path.value());
  if (!bytes) return Error{bytes.error()};
  // Base64 lets arbitrary bytes travel in a JSON string, at four characters for every three bytes:
  // 3,000 bytes become 4,000 characters.
  return reply_text(ordered_json(encode_base64(bytes.value())));
}

// The entries of a picked folder.
Result<std::string> read_dir(PageFiles& page, const CallBody& body) {
  auto path = scoped_path(page, body, "read_dir");
  if (!path) return Error{path.error()};
  auto entries = list_folder(path.value());
  if (!entries) return Error{entries.error()};
  // Set explicitly to an array so that an empty folder replies [] and not null, which a
  // default-constructed value would give.
  ordered_json out = ordered_json::array();
  for (const FolderEntry& e : entries.value()) {
    out.push_back(ordered_json{{"name", e.name},
                               {"isDirectory", e.is_directory},
                               {"isFile", e.is_file},
                               {"isSymlink", e.is_symlink}});
  }
  return reply_text(out);
}

// Opens a picked file; the reply is its resource id.
Result<std::string> open(PageFiles& page, const CallBody& body) {
  auto requested = arg_string(body, "open", "path");
  if (!requested) return Error{requested.error()};
  auto mode = arg_open_mode(body);
  if (!mode) return Error{mode.error()};
  // The scope is consulted here and not again in write or close, which know the file only by its
  // id.
  auto path = page.scope.check(requested.value());
  if (!path) return Error{path.error()};
  auto rid = page.files.open(path.value(), mode.value());
  if (!rid) return Error{rid.error()};
  return std::to_string(rid.value());
}

// Writes bytes through an opened file; the reply is their count.
Result<std::string> write(PageFiles& page, const CallBody& body) {
  auto rid = arg_rid(body, "write");
  if (!rid) return Error{rid.error()};
  std::vector<uint8_t> decoded;
  auto data = arg_bytes(body, "write", "data", decoded);
  if (!data) return Error{data.error()};
  // An id is only looked up in this page's files; the reply is the count that call reports, not
  // the size of the data sent.
  auto count = page.files.write(rid.value(), data.value());
  if (!count) return Error{count.error()};
  return std::to_string(count.value());
}

// Closes an opened file; a written one takes its staged content now.
Result<std::string> close(PageFiles& page, const CallBody& body) {
  auto rid = arg_rid(body, "close");
  if (!rid) return Error{rid.error()};
  auto closed = page.files.close(rid.value());
  if (!closed) return Error{closed.error()};
  return std::string(kNull);
}

using FsCommand = Result<std::string> (*)(PageFiles&, const CallBody&);

// One row of the command table. Both names together form the key, and all handlers share one
// signature so that they fit in the run pointer.
struct FsCommandEntry {
  std::string_view module;
  std::string_view name;
  FsCommand run;
};

// close is listed under "resources", the others under "fs". Inside this namespace open, write and
// close mean the handlers above, which hide the system calls of the same names.
constexpr FsCommandEntry kFsCommands[] = {
    {"fs", "write_file", write_file}, {"fs", "read_file", read_file}, {"fs", "read_dir", read_dir},
    {"fs", "open", open},             {"fs", "write", write},         {"resources", "close", close},
};

// Both names must match: "fs" with "close" finds nothing, although "resources" with "close" does.
FsCommand find_fs_command(std::string_view module, std::string_view command) {
  for (const FsCommandEntry& e : kFsCommands) {
    if (e.module == module && e.name == command) return e.run;
  }
  return nullptr;
}

// Keeps two outcomes apart: nullopt means there is no such command and nothing ran, while an Error
// inside the optional means the command exists and failed.
std::optional<Result<std::string>> run_in(PageFiles& page, std::string_view module_name, std::string_view command,
                                          const CallBody& body) {
  const FsCommand run = find_fs_command(module_name, command);
  if (run == nullptr) return std::nullopt;
  return run(page, body);
}

}  // namespace

// Uses the same lookup as the run functions, so the two cannot disagree about which commands
// exist. It runs nothing.
bool has_fs_command(std::string_view module, std::string_view command) {
  return find_fs_command(module, command) != nullptr;
}

std::optional<Result<std::string>> run_fs_command(PageFiles& page, std::string_view command, const CallBody& body) {
  return run_in(page, "fs", command, body);
}

// Shares the table with run_fs_command but fixes the module name, so a page cannot reach an "fs"
// command through this entry.
std::optional<Result<std::string>> run_resources_command(PageFiles& page, std::string_view command,
                                                         const CallBody& body) {
  return run_in(page, "resources", command, body);
}

}  // namespace vorpin
