// Where the database lives: the data folder chosen from the environment, and
// what opening does when there is none or it cannot be made.
#include <gtest/gtest.h>

#include <map>

#include "label_store/data_folder.h"
#include "label_store/database.h"
#include "label_store/label_operations.h"
#include "label_store_support.h"

namespace vorpin {
namespace {

using testing::EnvVar;
using testing::TempDir;

struct FolderCase {
  std::map<std::string, std::string> env;
  const char* folder;  // nullptr: no data folder
};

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
      EXPECT_EQ(folder.error(), "Failed to get APPDATA environment variable");
    }
  }
}

TEST(DataFolder, NoneAvailableFailsEveryOperationAndTouchesNothing) {
  TempDir cwd;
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
    EXPECT_EQ(db_update_label({}).error(), text);
    EXPECT_EQ(db_delete_label(1).error(), text);
  }
  std::filesystem::current_path(old_cwd);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

TEST(DataFolder, FolderAndFileCreatedUnderXdgDataHome) {
  TempDir dir;
  EnvVar appdata("APPDATA", nullptr), xdg("XDG_DATA_HOME", (dir.path() / "deep" / "share").c_str());
  ASSERT_TRUE(db_open().ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "deep" / "share" / "Vorpin" / "data.db"));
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
