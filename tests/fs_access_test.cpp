// File access of the page's file commands on a real folder: whole-file
// replacement, handles that land on close, and the commands with their
// scope check and argument texts.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/fs_access.h"
#include "shell_modules/fs_commands.h"
#include "test_support.h"

namespace vorpin {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string just as an empty file does, so tests that care about the
// difference also look at the names in the folder or ask whether the file exists.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only a view: the text must outlive the call that uses it, as string literals and the pieces of a
// case do.
std::span<const uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The names in a folder, so that no stage file is left behind.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  // The directory iterator promises no order, so the names are sorted to be comparable with a
  // fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

// The content goes through a stage file that takes the place of the old one, so the permission
// bits have to be carried over. They are set to owner read and write plus group read here, so that
// a replacement with other default bits would be noticed. The shorter content at the end checks
// that nothing of the longer one remains.
TEST(WriteFileAtomic, CreatesAndReplacesKeepingTheBits) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "label.png";
  ASSERT_TRUE(write_file_atomic(file, bytes("first")).ok());
  EXPECT_EQ(contents(file), "first");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(write_file_atomic(file, bytes("second, longer")).ok());
  EXPECT_EQ(contents(file), "second, longer");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(write_file_atomic(file, {}).ok());
  EXPECT_EQ(contents(file), "");
  // The empty write must leave an empty file and not remove it; `contents` alone could not tell
  // the two apart.
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"label.png"});
}

// The error text is made of the full path and the system's message for the cause. Both targets
// fail for different reasons, a folder in the place of the file and a parent folder that does not
// exist; the missing parent is not created.
TEST(WriteFileAtomic, AFailureLeavesEverythingAsItWas) {
  testing::TempDir dir;
  fs::create_directory(dir.path() / "folder");
  std::ofstream(dir.path() / "folder" / "inside") << "kept";
  const auto into_folder = write_file_atomic(dir.path() / "folder", bytes("x"));
  ASSERT_FALSE(into_folder.ok());
  EXPECT_EQ(into_folder.error(), "failed to write " + (dir.path() / "folder").string() + ": Is a directory");
  EXPECT_EQ(contents(dir.path() / "folder" / "inside"), "kept");

  const auto no_folder = write_file_atomic(dir.path() / "missing" / "x.png", bytes("x"));
  ASSERT_FALSE(no_folder.ok());
  EXPECT_EQ(no_folder.error(),
            "failed to write " + (dir.path() / "missing" / "x.png").string() + ": No such file or directory");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"folder"});
}

// Writes through a handle are gathered apart from the file, which keeps its old content until the
// close puts the new one in place.
TEST(FileTable, WritesLandWhenTheHandleCloses) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "doc.pdf";
  std::ofstream(file) << "hello world";
  struct Case {
    OpenMode mode;
    std::vector<std::string> pieces;
    std::string after;
  };
  // Without `truncate` writing starts at the first byte and leaves the rest: "HELLO" covers five
  // bytes of "hello world" and " world" remains. With `append` the pieces go to the end in the
  // order written, and `append` together with `write` behaves the same way.
  const Case cases[] = {
      {{.write = true, .truncate = true}, {"new ", "text"}, "new text"},
      {{.write = true}, {"HELLO"}, "HELLO world"},
      {{.append = true}, {"!", "?"}, "hello world!?"},
      {{.write = true, .append = true}, {"+"}, "hello world+"},
  };
  for (const Case& c : cases) {
    // Each case starts from the same content again, since the one before has replaced it. The
    // temporary stream is closed here, before the table opens the file.
    std::ofstream(file, std::ios::trunc) << "hello world";
    FileTable table;
    auto rid = table.open(file, c.mode);
    ASSERT_TRUE(rid.ok()) << rid.error();
    for (const std::string& piece : c.pieces) {
      auto n = table.write(rid.value(), bytes(piece));
      ASSERT_TRUE(n.ok()) << n.error();
      EXPECT_EQ(n.value(), piece.size());
    }
    // The writes have been reported as complete, yet the file must not show them before the close.
    EXPECT_EQ(contents(file), "hello world") << c.after;
    ASSERT_TRUE(table.close(rid.value()).ok());
    EXPECT_EQ(contents(file), c.after);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"doc.pdf"});
    // The close ends the id: a later write is refused by number, and a second close fails instead
    // of replacing the file again.
    EXPECT_EQ(table.write(rid.value(), bytes("x")).error(), "no open file with id " + std::to_string(rid.value()));
    EXPECT_FALSE(table.close(rid.value()).ok());
  }
}

// A refused open fails at once, not at the close: `create_new` on an existing file, `write`
// without `create` on a missing one, and a folder even with `create`.
TEST(FileTable, RefusedOpensAndForgottenHandles) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "doc.pdf";
  const fs::path missing = dir.path() / "missing.pdf";
  std::ofstream(file) << "as it was";
  FileTable table;
  EXPECT_EQ(table.open(file, {.write = true, .create_new = true}).error(),
            "failed to open " + file.string() + ": File exists");
  EXPECT_EQ(table.open(missing, {.write = true}).error(),
            "failed to open " + missing.string() + ": No such file or directory");
  EXPECT_EQ(table.open(dir.path(), {.write = true, .create = true}).error(),
            "failed to open " + dir.path().string() + ": Is a directory");

  // Read-only handles write nothing.
  auto reading = table.open(file, {.read = true});
  ASSERT_TRUE(reading.ok());
  EXPECT_FALSE(table.write(reading.value(), bytes("x")).ok());
  EXPECT_TRUE(table.close(reading.value()).ok());

  // A handle that is never closed changes nothing and leaves nothing behind.
  auto created = table.open(missing, {.write = true, .create = true});
  // Opened with `truncate`, yet "as it was" must survive: the emptying, like the writes, takes
  // effect only at the close.
  auto replaced = table.open(file, {.write = true, .truncate = true});
  ASSERT_TRUE(created.ok() && replaced.ok());
  ASSERT_TRUE(table.write(replaced.value(), bytes("half")).ok());
  table.discard_all();
  EXPECT_FALSE(table.contains(replaced.value()));
  EXPECT_EQ(contents(file), "as it was");
  // "missing.pdf" was opened with `create` but not closed, so it does not appear, nor does any
  // stage file of the two handles.
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"doc.pdf"});
}

// The entries come back sorted by name, which the checks by index rely on: "a", "b.txt", "c". A
// link is reported twice over, as a link and as the kind of thing it leads to.
TEST(ReadAndList, FilesAndFolders) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "b.txt") << "bee";
  fs::create_directory(dir.path() / "a");
  fs::create_symlink(dir.path() / "b.txt", dir.path() / "c");
  EXPECT_EQ(read_whole_file(dir.path() / "b.txt").value(), (std::vector<uint8_t>{'b', 'e', 'e'}));
  EXPECT_FALSE(read_whole_file(dir.path() / "a").ok());
  auto entries = list_folder(dir.path());
  ASSERT_TRUE(entries.ok());
  ASSERT_EQ(entries.value().size(), 3u);
  EXPECT_EQ(entries.value()[0].name, "a");
  EXPECT_TRUE(entries.value()[0].is_directory);
  EXPECT_TRUE(entries.value()[1].is_file);
  EXPECT_TRUE(entries.value()[2].is_symlink);
  EXPECT_TRUE(entries.value()[2].is_file);  // what the link names
}

// ---- The commands ------------------------------------------------------------

class FsCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary folder may itself be reached through a link; with the real path, the scope,
    // the arguments and the expected error texts all name the same place.
    root_ = fs::canonical(dir_.path());
    picked_ = root_ / "label.png";
    // The only permission the tests start with. The file does not exist yet, so a path can be
    // allowed before it is first written.
    module_.scope.allow_file(picked_);
  }

  // Turns "no such command" into an ordinary error with a text of its own, so that a table of
  // refusals can hold both kinds. The arguments are moved into the call body, so each run needs
  // its own copy.
  Result<std::string> run(std::string_view command, json args) {
    auto outcome = run_fs_command(module_, command, CallBody::from_json(std::move(args)));
    if (!outcome) return Error{"(no such command)"};
    return *outcome;
  }

  testing::TempDir dir_;
  fs::path root_, picked_;
  PageFiles module_;
};

// File content travels as base64 in both directions, and every result is JSON text: "null" for
// nothing, a quoted string for the content, a bare number for the count of bytes.
TEST_F(FsCommands, OnThePickedFile) {
  ASSERT_EQ(run("write_file", {{"path", picked_.string()}, {"data", "aGVsbG8="}}).value(), "null");
  EXPECT_EQ(contents(picked_), "hello");
  EXPECT_EQ(run("read_file", {{"path", picked_.string()}}).value(), "\"aGVsbG8=\"");

  // The result is the id as JSON text, so it is turned into a number before it goes back as `rid`.
  auto rid = run("open", {{"path", picked_.string()}, {"options", {{"write", true}, {"truncate", true}}}});
  ASSERT_TRUE(rid.ok()) << rid.error();
  EXPECT_EQ(run("write", {{"rid", std::stoi(rid.value())}, {"data", "Ynll"}}).value(), "3");
  // Closing belongs to the resource commands, not the file commands, but works on the same module
  // and so finds the handle opened above. The file holds "bye" only after it.
  auto closed = run_resources_command(module_, "close", CallBody::from_json({{"rid", std::stoi(rid.value())}}));
  ASSERT_TRUE(closed && closed->ok());
  EXPECT_EQ(contents(picked_), "bye");
}

// The scope goes by the full path: the bare name "label.png" is refused although a file of that
// name is allowed, and so is the folder around the allowed file. An argument error names the key
// and the command, and for a nested option also the field, as in "at `write`".
TEST_F(FsCommands, RefusalsWriteNothing) {
  const std::string other = (root_ / "other.png").string();
  struct Case {
    std::string command;
    json args;
    std::string error;
  };
  const Case cases[] = {
      {"write_file", {{"path", other}, {"data", "eA=="}}, "forbidden path: " + other},
      {"write_file", {{"path", "label.png"}, {"data", "eA=="}}, "forbidden path: label.png"},
      {"open", {{"path", other}, {"options", {{"write", true}, {"create", true}}}}, "forbidden path: " + other},
      {"read_file", {{"path", other}}, "forbidden path: " + other},
      {"read_dir", {{"path", root_.string()}}, "forbidden path: " + root_.string()},
      {"write_file", {{"data", "eA=="}},
       "invalid args `path` for command `write_file`: command write_file missing required key path"},
      {"write_file", {{"path", picked_.string()}, {"data", "eA="}},
       "invalid args `data` for command `write_file`: Invalid padding"},
      {"write_file", {{"path", picked_.string()}, {"data", 5}},
       "invalid args `data` for command `write_file`: invalid type: integer `5`, expected a string"},
      {"open", {{"path", picked_.string()}, {"options", {{"write", "yes"}}}},
       "invalid args `options` for command `open`: invalid type: string \"yes\", expected a boolean at `write`"},
      {"write", {{"rid", -1}, {"data", "eA=="}},
       "invalid args `rid` for command `write`: invalid value: integer `-1`, expected u32"},
      {"write", {{"rid", 99}, {"data", "eA=="}}, "no open file with id 99"},
      {"read_text_file", {{"path", picked_.string()}}, "(no such command)"},
  };
  for (const Case& c : cases) {
    auto outcome = run(c.command, c.args);
    ASSERT_FALSE(outcome.ok()) << c.command << " " << c.args.dump();
    EXPECT_EQ(outcome.error(), c.error) << c.command << " " << c.args.dump();
  }
  // Several cases name the allowed file but carry bad data or options, so an empty folder shows
  // that the arguments are checked before anything is created.
  EXPECT_TRUE(fs::is_empty(root_));
}

// Bytes posted beside the arguments stand for the data key, through the
// same scope check; a data key given all the same is what is written.
TEST_F(FsCommands, AttachedBytes) {
  // A zero byte, a byte that is not valid UTF-8 and a line break of two characters: any handling
  // as text on the way would change or cut them.
  const std::vector<uint8_t> bytes = {0, 'P', 'N', 'G', 0xFF, '\r', '\n'};
  const auto attached = [&](std::string_view command, json args) {
    auto outcome = run_fs_command(module_, command, CallBody::with_attachment(std::move(args), bytes));
    return outcome ? *outcome : Result<std::string>(Error{"(no such command)"});
  };
  ASSERT_EQ(attached("write_file", {{"path", picked_.string()}}).value(), "null");
  EXPECT_EQ(contents(picked_), std::string(bytes.begin(), bytes.end()));
  // With both present the data key wins: the file holds "hello", not the attached bytes.
  ASSERT_EQ(attached("write_file", {{"path", picked_.string()}, {"data", "aGVsbG8="}}).value(), "null");
  EXPECT_EQ(contents(picked_), "hello");

  auto rid = run("open", {{"path", picked_.string()}, {"options", {{"write", true}, {"truncate", true}}}});
  ASSERT_TRUE(rid.ok()) << rid.error();
  // The count is that of the raw attached bytes, 7 here.
  EXPECT_EQ(attached("write", {{"rid", std::stoi(rid.value())}}).value(), std::to_string(bytes.size()));
  auto closed = run_resources_command(module_, "close", CallBody::from_json({{"rid", std::stoi(rid.value())}}));
  ASSERT_TRUE(closed && closed->ok());
  EXPECT_EQ(contents(picked_), std::string(bytes.begin(), bytes.end()));

  const std::string other = (root_ / "other.png").string();
  // Attached bytes do not get round the scope: the refusal reads the same as for a data key, and
  // no file is made.
  EXPECT_EQ(attached("write_file", {{"path", other}}).error(), "forbidden path: " + other);
  EXPECT_FALSE(fs::exists(other));
  // Without attached bytes the data key is required as before.
  EXPECT_EQ(run("write_file", {{"path", picked_.string()}}).error(),
            "invalid args `data` for command `write_file`: command write_file missing required key data");
}

TEST_F(FsCommands, FolderListingOfAPickedFolder) {
  fs::create_directory(root_ / "set");
  std::ofstream(root_ / "set" / "one.json") << "{}";
  // Allowing a folder covers the files in it, also those that do not exist yet: "two.json" is
  // created below without a permission of its own. The listing above it is compared as exact text,
  // so the key names and their order matter; a single entry keeps the order of files out of it.
  module_.scope.allow_folder(root_ / "set");
  EXPECT_EQ(run("read_dir", {{"path", (root_ / "set").string()}}).value(),
            R"([{"name":"one.json","isDirectory":false,"isFile":true,"isSymlink":false}])");
  ASSERT_EQ(run("write_file", {{"path", (root_ / "set" / "two.json").string()}, {"data", ""}}).value(), "null");
  EXPECT_TRUE(fs::exists(root_ / "set" / "two.json"));
}

}  // namespace
}  // namespace vorpin
