// Where the database lives: the data folder chosen from the environment, and
// what opening does when there is none or it cannot be made.
#include <gtest/gtest.h>

#include <map>

#include "label_store/database.h"
#include "label_store/label_operations.h"
#include "label_store_support.h"
#include "platform/user_dirs.h"

namespace vorpin {
namespace {

using testing::EnvVar;
using testing::TempDir;

// A key missing from env means the variable is unset, which is a different input from a key
// holding an empty string.
struct FolderCase {
  std::map<std::string, std::string> env;
  const char* folder;  // nullptr: no data folder
};

// APPDATA is passed over when empty or not UTF-8. XDG_DATA_HOME counts only when it is absolute,
// and HOME comes last, with .local/share added. A relative APPDATA is still taken: "relative"
// gives "relative/Vorpin", while an XDG_DATA_HOME of "x" falls through to /h/.local/share/Vorpin.
TEST(DataFolder, AppdataThenXdgThenHome) {
  const FolderCase cases[] = {
      {{{"APPDATA", "/a"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/a/Vorpin"},
      {{{"APPDATA", "relative"}}, "relative/Vorpin"},
      {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/Vorpin"},
      {{{"APPDATA", ""}, {"XDG_DATA_HOME", "/x"}}, "/x/Vorpin"},
      {{{"APPDATA", "/bad\xFF"}, {"XDG_DATA_HOME", "/x"}}, "/x/Vorpin"},
      {{{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}}, "/h/.local/share/Vorpin"},  // relative: ignored
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/Vorpin"},
      {{{"HOME", "/h"}}, "/h/.local/share/Vorpin"},
      {{}, nullptr},
      {{{"APPDATA", ""}, {"XDG_DATA_HOME", "rel"}, {"HOME", ""}}, nullptr},
  };
  for (const auto& c : cases) {
    // The lookup is passed in, so these rows read the map and leave the process's own environment
    // out of it.
    auto folder = data_folder_from([&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    });
    if (c.folder) {
      ASSERT_TRUE(folder.ok()) << folder.error();
      EXPECT_EQ(folder.value(), c.folder);
    } else {
      ASSERT_FALSE(folder.ok()) << folder.value();
      // The text names APPDATA even when XDG_DATA_HOME and HOME were tried and rejected too, as in
      // the last row.
      EXPECT_EQ(folder.error(), "Failed to get APPDATA environment variable");
    }
  }
}

// The web view keeps its data in the same folder as the labels, by the same
// rules: a relative XDG_DATA_HOME or a value that is not UTF-8 counts for
// neither, and without a folder nothing is kept.
TEST(DataFolder, WebsiteDataLivesInTheLabelStoresFolder) {
  const struct {
    const char* appdata;
    const char* xdg;
    const char* home;
    const char* folder;  // nullptr: none
  } cases[] = {
      {"/a", "/x", "/h", "/a/Vorpin/webview"},
      {nullptr, "/x", "/h", "/x/Vorpin/webview"},
      {nullptr, "relative", "/h", "/h/.local/share/Vorpin/webview"},
      {"/bad\xFF", "/x", "/h", "/x/Vorpin/webview"},
      {"", "", "/h", "/h/.local/share/Vorpin/webview"},
      {nullptr, "relative", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EnvVar appdata("APPDATA", c.appdata), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    const auto folder = website_data_folder();
    const auto store = data_folder();
    if (c.folder) {
      ASSERT_TRUE(folder.has_value()) << c.folder;
      EXPECT_EQ(*folder, c.folder);
      // Comparing with data_folder() as well as the literal keeps the two functions tied: a change
      // to the fallback rules in just one of them fails here.
      EXPECT_EQ(*folder, store.value() / "webview");
    } else {
      EXPECT_FALSE(folder.has_value()) << folder->string();
      EXPECT_FALSE(store.ok());
    }
  }
}

TEST(DataFolder, NoneAvailableFailsEveryOperationAndTouchesNothing) {
  TempDir cwd;
  // The test moves into an empty folder so that a file created under a relative path would show up
  // in the emptiness check at the end.
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  {
    EnvVar appdata("APPDATA", nullptr), xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
    const char* text = "Failed to get APPDATA environment variable";
    EXPECT_EQ(db_open().error(), text);
    EXPECT_EQ(db_insert_label(testing::sample_label("ABCDEFGHIJ")).error(), text);
    EXPECT_EQ(db_list_labels({std::nullopt, 0, 10}).error(), text);
    EXPECT_EQ(db_get_label(1).error(), text);
    EXPECT_EQ(db_get_label_by_key("ABCDEFGHIJ").error(), text);
    // An empty label still gets the folder's error and not "Label not found", so the folder is
    // settled before the row is looked for.
    EXPECT_EQ(db_update_label({}).error(), text);
    EXPECT_EQ(db_delete_label(1).error(), text);
  }
  // The working directory belongs to the whole process, so it must go back before other tests run.
  // The checks above are EXPECT, which does not leave the test on failure.
  std::filesystem::current_path(old_cwd);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

TEST(DataFolder, FolderAndFileCreatedUnderXdgDataHome) {
  TempDir dir;
  EnvVar appdata("APPDATA", nullptr), xdg("XDG_DATA_HOME", (dir.path() / "deep" / "share").c_str());
  ASSERT_TRUE(db_open().ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "deep" / "share" / "Vorpin" / "data.db"));
}

// The folder is a path, never an SQLite URI: "?mode=memory" in it would
// make every save answer success while nothing is kept.
TEST(DataFolder, AFolderNamedLikeAUriIsAFolder) {
  TempDir cwd;
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  // Both names start with "file:", so as paths they are relative and land under the temporary
  // folder. The trailing "&" matters: once "/Vorpin/data.db" is appended, it ends the mode
  // parameter, so a URI reader would really see mode=memory.
  for (const std::string& appdata :
       {"file:" + (cwd.path() / "x").string() + "?mode=memory&", std::string("file:y?mode=memory&")}) {
    EnvVar env("APPDATA", appdata.c_str());
    ASSERT_TRUE(db_insert_label(testing::sample_label("URIKEY0000")).ok()) << appdata;
    // The refusal proves that the first insert was kept. The same key works for both names because
    // each has its own database.
    EXPECT_TRUE(db_insert_label(testing::sample_label("URIKEY0000")).error().starts_with("DB insert error: UNIQUE"))
        << appdata;
    auto page = db_list_labels({std::nullopt, 0, 10});
    ASSERT_TRUE(page.ok()) << page.error();
    EXPECT_EQ(page.value().total, 1) << appdata;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(appdata) / "Vorpin" / "data.db")) << appdata;
  }
  std::filesystem::current_path(old_cwd);
}

TEST(DataFolder, FileWhereTheFolderShouldBe) {
  TempDir dir;
  { std::ofstream(dir.path() / "Vorpin") << "not a folder"; }
  EnvVar appdata("APPDATA", dir.path().c_str());
  auto db = db_open();
  ASSERT_FALSE(db.ok());
  EXPECT_EQ(db.error(), "Failed to create data directory: Not a directory");
  EXPECT_EQ(testing::file_bytes(dir.path() / "Vorpin"), "not a folder");
}

}  // namespace
}  // namespace vorpin
