// The file-system scope: what a picked path lets the page reach, on a real
// folder tree with links.
#include "files/fs_scope.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace vorpin {
namespace {

namespace fs = std::filesystem;

class FsScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(dir_.path());
    fs::create_directories(root_ / "picked");
    fs::create_directories(root_ / "other");
    fs::create_directories(root_ / "granted");
    fs::create_directories(root_ / "grantedx");
    fs::create_directories(root_ / "real");
    fs::create_directories(root_ / "granted" / "sub");
    std::ofstream(root_ / "other" / "secret.txt") << "secret";
    std::ofstream(root_ / "granted" / "notes.txt") << "notes";
    fs::create_directory_symlink(root_ / "other", root_ / "picked" / "out");
    fs::create_directory_symlink(root_ / "other", root_ / "granted" / "escape");
    fs::create_directory_symlink(root_ / "real", root_ / "linked");
    fs::create_symlink(root_ / "other" / "secret.txt", root_ / "picked" / "trap.png");

    scope_.allow_file(root_ / "picked" / "label.png");  // not written yet, as after a save dialog
    scope_.allow_file(root_ / "linked" / "via-link.pdf");
    scope_.allow_folder(root_ / "granted");
  }

  testing::TempDir dir_;
  fs::path root_;
  FsScope scope_;
};

TEST_F(FsScopeTest, RequestsInsideAndOutside) {
  struct Case {
    std::string path;      // below the test folder unless it begins with '!'
    std::string resolved;  // below the test folder; empty when refused
  };
  const Case cases[] = {
      {"picked/label.png", "picked/label.png"},
      {"picked/./label.png", "picked/label.png"},
      // ".." after a missing component, or below a file, is refused: a
      // link made there later would change where it leads.
      {"picked/missing/../label.png", ""},
      {"granted/nonexistent/../escape/secret.txt", ""},
      {"granted/notes.txt/../escape/secret.txt", ""},
      {"granted/notes.txt/x", ""},
      {"granted/a/./b/new.txt", "granted/a/b/new.txt"},
      {"granted/sub/../escape/../granted/notes.txt", "granted/notes.txt"},
      // The link is followed before its "..": other/.. is the test folder.
      {"picked/out/../picked/label.png", "picked/label.png"},
      {"picked/other.png", ""},
      {"picked", ""},
      {"picked/../other/secret.txt", ""},
      {"picked/out/secret.txt", ""},
      // A link in the picked folder that the user did not pick.
      {"picked/trap.png", ""},
      {"other/secret.txt", ""},
      {"granted", "granted"},
      {"granted/a/b/new.txt", "granted/a/b/new.txt"},
      {"granted/../other/secret.txt", ""},
      {"granted/escape/secret.txt", ""},
      {"granted/escape/../granted/x", "granted/x"},
      {"grantedx/x", ""},
      // A file picked through a linked folder is the same file by either name.
      {"linked/via-link.pdf", "real/via-link.pdf"},
      {"real/via-link.pdf", "real/via-link.pdf"},
      {"!picked/label.png", ""},
      {"!", ""},
      {"!./label.png", ""},
  };
  for (const Case& c : cases) {
    const std::string requested =
        c.path.starts_with('!') ? c.path.substr(1) : (root_ / c.path).string();
    auto checked = scope_.check(requested);
    if (c.resolved.empty()) {
      ASSERT_FALSE(checked.ok()) << c.path << " -> " << checked.value();
      EXPECT_EQ(checked.error(), "forbidden path: " + requested) << c.path;
    } else {
      ASSERT_TRUE(checked.ok()) << c.path << ": " << checked.error();
      EXPECT_EQ(checked.value(), root_ / c.resolved) << c.path;
    }
  }
}

TEST_F(FsScopeTest, NulAndEmptyAreRefused) {
  const std::string with_nul = (root_ / "picked" / "label.png").string() + std::string("\0x", 2);
  EXPECT_EQ(scope_.check(with_nul).error(), "forbidden path: " + with_nul);
  EXPECT_EQ(scope_.check("").error(), "forbidden path: ");
}

TEST_F(FsScopeTest, AFileReplacedByALinkLeavesTheScope) {
  const fs::path picked = root_ / "picked" / "label.png";
  std::ofstream(picked) << "mine";
  ASSERT_TRUE(scope_.check(picked.string()).ok());
  fs::remove(picked);
  fs::create_symlink(root_ / "other" / "secret.txt", picked);
  EXPECT_FALSE(scope_.check(picked.string()).ok());
}

TEST_F(FsScopeTest, PickingALinkGrantsTheFileItNames) {
  // Saving over a link writes the file it names, as any program would.
  scope_.allow_file(root_ / "picked" / "trap.png");
  EXPECT_EQ(scope_.check((root_ / "picked" / "trap.png").string()).value(), root_ / "other" / "secret.txt");
  EXPECT_EQ(scope_.check((root_ / "other" / "secret.txt").string()).value(), root_ / "other" / "secret.txt");
  EXPECT_FALSE(scope_.check((root_ / "other" / "else.txt").string()).ok());
}

TEST(FsScope, StartsEmpty) {
  testing::TempDir dir;
  FsScope scope;
  EXPECT_EQ(scope.check(dir.path().string()).error(), "forbidden path: " + dir.path().string());
  EXPECT_FALSE(scope.check("/").ok());
}

TEST(PathWithin, ComparesWholeComponents) {
  EXPECT_TRUE(path_within("/a/b", "/a/b"));
  EXPECT_TRUE(path_within("/a/b/c", "/a/b"));
  EXPECT_TRUE(path_within("/a/b/c", "/"));
  EXPECT_FALSE(path_within("/a/bc", "/a/b"));
  EXPECT_FALSE(path_within("/a", "/a/b"));
}

}  // namespace
}  // namespace vorpin
