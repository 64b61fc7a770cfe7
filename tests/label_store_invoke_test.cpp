// The label commands end to end through the real `vorpin-invoke` program,
// with the data folder in a temporary folder.
#include <gtest/gtest.h>

#include <sstream>

#include "label_store_support.h"

namespace vorpin {
namespace {

using testing::file_bytes;
using testing::LabelStoreTest;
using testing::ProgramRun;
using testing::RawDb;
using testing::run_program;

class InvokeTest : public LabelStoreTest {
 protected:
  // Runs one command; the reply text without its line end.
  ProgramRun invoke(const std::string& command, const std::string& args) {
    // With APPDATA set to the fixture's folder, the program uses the same data.db that db_path()
    // names. Each call is a new process, so what one command leaves for the next goes through that
    // file.
    ProgramRun run = run_program({VORPIN_INVOKE, command, args}, {{"APPDATA", dir_.path().string()}});
    // Takes off one line end at most, so a reply that ended in a line break of its own would keep
    // it.
    if (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run;
  }

  ProgramRun save(const std::string& name, const std::string& key, const std::string& description = "") {
    // The sizes are sent as whole numbers on purpose: the columns are REAL, so 50 has to come back
    // as 50.0.
    ordered_json args = {{"name", name},       {"description", description}, {"key", key},
                         {"width", 50},        {"height", 30},               {"shape_type", "rectangle"},
                         {"margin", 0},        {"content", "{\"className\":\"Stage\"}"},
                         {"thumbnail", "data:image/png;base64,iVBORw0KGgo="}};
    return invoke("save_label", ordered_json{{"args", args}}.dump());
  }
};

TEST_F(InvokeTest, SaveGetListUpdateDelete) {
  auto saved = save("Shoebox", "ABCDEFGHIJ", "red box");
  EXPECT_EQ(saved.exit_code, 0);
  EXPECT_EQ(saved.out, "1");

  // All twelve members in order; numbers keep their decimal point.
  auto got = invoke("get_label_by_key", R"({"key":"ABCDEFGHIJ"})");
  ASSERT_EQ(got.exit_code, 0) << got.out;
  // The time cannot be known beforehand, so it is read from the reply and then expected in both
  // places: a new label must carry the same text in created_at and updated_at.
  const std::string created = json::parse(got.out)["created_at"].get<std::string>();
  EXPECT_EQ(got.out, R"({"id":1,"name":"Shoebox","description":"red box","key":"ABCDEFGHIJ","width":50.0,)"
                     R"("height":30.0,"shape_type":"rectangle","margin":0.0,"content":"{\"className\":\"Stage\"}",)"
                     R"("thumbnail":"data:image/png;base64,iVBORw0KGgo=","created_at":")" +
                         created + R"(","updated_at":")" + created + R"("})");

  auto content = invoke("get_label", R"({"id":1})");
  EXPECT_EQ(content.out, R"(["Shoebox","red box","ABCDEFGHIJ",50.0,30.0,"{\"className\":\"Stage\"}"])");

  // A page of the matches, newest first, and the count of all of them.
  ASSERT_EQ(save("Big box", "KEY0000002").out, "2");
  ASSERT_EQ(save("Envelope", "KEY0000003").out, "3");
  ASSERT_EQ(save("Boxed set", "KEY0000004").out, "4");
  // Labels saved in quick succession could have nearly equal times. Building the day from the id
  // fixes the order: label 2 gets 2025-06-02, and newest first is 4, 3, 2, 1.
  RawDb(db_path()).exec("UPDATE labels SET updated_at = '2025-06-0' || id || 'T08:00:00.123+00:00'");
  // The keyword is trimmed first, of the wide space U+3000 as well as plain ones. "box" then
  // matches 4 (Boxed set), 2 (Big box) and 1 (Shoebox), since LIKE ignores ASCII case. Skipping
  // one and taking one leaves label 2, and the count stays 3.
  auto page = invoke("list_labels", R"({"args":{"keyword":"  box\u3000","offset":1,"limit":1}})");
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_EQ(page.out, R"([[[2,"Big box","","KEY0000002",50.0,30.0,"data:image/png;base64,iVBORw0KGgo=",)"
                      R"("2025-06-02T08:00:00.123+00:00"]],3])");
  // The same arguments may come as an array, in the order keyword, offset, limit.
  EXPECT_EQ(invoke("list_labels", R"({"args":["nothing like it",0,16]})").out, "[[],0]");
  // An offset past the last match is no error: the page is empty but the count still says 3.
  EXPECT_EQ(invoke("list_labels", R"({"args":{"keyword":"box","offset":10,"limit":16}})").out, "[[],3]");

  auto missing = invoke("update_label", R"({"args":{"id":42,"name":"n","description":"d","width":1,"height":1,)"
                                         R"("shape_type":"circle","margin":0,"content":"c","thumbnail":""}})");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "Label not found");

  // An update ignores a key it is sent.
  auto updated = invoke("update_label", R"({"args":{"id":3,"key":"CHANGEDKEY","name":"Letter","description":"d",)"
                                         R"("width":10,"height":5,"shape_type":"circle","margin":1,"content":"c",)"
                                         R"("thumbnail":""}})");
  EXPECT_EQ(updated.out, "null");
  EXPECT_EQ(invoke("get_label", R"({"id":3})").out, R"(["Letter","d","KEY0000003",10.0,5.0,"c"])");

  // Unlike an update, deleting an id that does not exist succeeds, with the same reply as a real
  // deletion.
  auto deleted = invoke("delete_label", R"({"id":999})");
  EXPECT_EQ(deleted.exit_code, 0);
  EXPECT_EQ(deleted.out, "null");
  EXPECT_EQ(invoke("delete_label", R"({"id":3})").out, "null");
  EXPECT_EQ(invoke("get_label", R"({"id":3})").out, "Label not found");

  auto duplicate = save("Again", "ABCDEFGHIJ");
  EXPECT_EQ(duplicate.exit_code, 1);
  EXPECT_EQ(duplicate.out, "DB insert error: UNIQUE constraint failed: labels.key");
  // The key has five characters. The reply has no "DB insert error" in front, so this is the
  // program's own check on the key and not a table constraint.
  EXPECT_EQ(save("Bad key", "SHORT").out, "Invalid key: must be 10 ASCII characters");
}

TEST_F(InvokeTest, SchemaIsExactAndReadsLeaveTheFileAlone) {
  // Saving first creates the file, so the commands below have a finished database that they could
  // disturb.
  ASSERT_EQ(save("One", "ONEONEONE1").out, "1");
  auto schema = run_program({"sqlite3", db_path().string(), ".schema"});
  EXPECT_EQ(schema.out,
            "CREATE TABLE db_version (\n            id INTEGER PRIMARY KEY CHECK (id = 1),\n            version "
            "INTEGER NOT NULL,\n            updated_at TEXT NOT NULL\n        );\n"
            "CREATE TABLE labels (\n          id INTEGER PRIMARY KEY AUTOINCREMENT,\n          name TEXT NOT NULL,\n"
            "          description TEXT,\n          key TEXT NOT NULL UNIQUE,\n          width REAL NOT NULL,\n"
            "          height REAL NOT NULL,\n          shape_type TEXT NOT NULL DEFAULT 'rectangle',\n"
            "          margin REAL NOT NULL DEFAULT 0,\n          content TEXT NOT NULL,\n"
            "          thumbnail TEXT NOT NULL,\n          created_at TEXT NOT NULL,\n"
            "          updated_at TEXT NOT NULL\n        );\n"
            "CREATE TABLE sqlite_sequence(name,seq);\nCREATE INDEX idx_labels_key ON labels(key);\n"
            "CREATE INDEX idx_labels_changed_at ON labels(julianday(updated_at));\n");

  const std::string bytes = file_bytes(db_path());
  EXPECT_EQ(invoke("list_labels", R"({"args":{"offset":0,"limit":16}})").exit_code, 0);
  EXPECT_EQ(invoke("get_label_by_key", R"({"key":"ONEONEONE1"})").exit_code, 0);
  // A deletion that matches nothing must not write either: even an otherwise empty write would
  // alter the file header and fail the byte comparison.
  EXPECT_EQ(invoke("delete_label", R"({"id":77})").exit_code, 0);
  EXPECT_TRUE(file_bytes(db_path()) == bytes) << "the file changed";
}

TEST_F(InvokeTest, KeywordWithQuotesWildcardsAndCommentChangesNothing) {
  ASSERT_EQ(save("It's 100% -- done", "QUOTE00001").out, "1");
  ASSERT_EQ(save("plain", "PLAIN00001").out, "2");
  const std::string rows = all_rows();
  // The quote is plain text, but the wildcards stay active: "_" stands for the middle 0 of "100%",
  // so "1_0" would find nothing if it were taken literally. The row's updated_at is not known in
  // advance, so it is fetched by key and spliced into the expected reply.
  EXPECT_EQ(invoke("list_labels", R"({"args":{"keyword":"'s 1_0% --","offset":0,"limit":16}})").out,
            R"([[[1,"It's 100% -- done","","QUOTE00001",50.0,30.0,"data:image/png;base64,iVBORw0KGgo=",")" +
                json::parse(invoke("get_label_by_key", R"({"key":"QUOTE00001"})").out)["updated_at"]
                    .get<std::string>() +
                R"("]],1])");
  // The whole text is used as a pattern, which no label matches; the comparison of the rows
  // afterwards shows that none of it ran as SQL.
  EXPECT_EQ(invoke("list_labels", R"({"args":{"keyword":"'; DELETE FROM labels; --","offset":0,"limit":16}})").out,
            "[[],0]");
  EXPECT_EQ(all_rows(), rows);
}

// Exactly one of setup_sql and file_text is set. The test also derives the expected exit code from
// reply: a leading "[" means success, so an error text added here must not start with one.
struct BrokenCase {
  const char* name;
  const char* setup_sql;  // on data.db; nullptr: see `file_text`
  const char* file_text;  // data.db written as this text
  const char* command;
  const char* args;
  const char* reply;
};

// The last two cases store the same row with a NULL description. Reading it by key is an error,
// where column 2 is the description because columns count from 0, while the list shows it as an
// empty string.
const BrokenCase kBrokenCases[] = {
    {"NotADatabase", nullptr, "just some text\n", "list_labels", R"({"args":{"offset":0,"limit":16}})",
     "DB init error: create db_version table failed: file is not a database"},
    {"NegativeVersion",
     "CREATE TABLE db_version (id INTEGER PRIMARY KEY, version INTEGER, updated_at TEXT);"
     "INSERT INTO db_version VALUES (1, -1, 'x');",
     nullptr, "save_label",
     R"({"args":["n","d","ABCDEFGHIJ",1,1,"rectangle",0,"c",""]})", "DB init error: Unknown migration version: 0"},
    {"FractionalVersion",
     "CREATE TABLE db_version (id INTEGER PRIMARY KEY, version INTEGER, updated_at TEXT);"
     "INSERT INTO db_version VALUES (1, 1.5, 'x');",
     nullptr, "get_label", R"({"id":1})",
     "DB init error: get version value failed: cannot read column 0 (version): found real, expected integer"},
    {"NullDescription",
     "CREATE TABLE labels (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, description TEXT, key TEXT "
     "NOT NULL UNIQUE, width REAL NOT NULL, height REAL NOT NULL, shape_type TEXT NOT NULL DEFAULT 'rectangle', "
     "margin REAL NOT NULL DEFAULT 0, content TEXT NOT NULL, thumbnail TEXT NOT NULL, created_at TEXT NOT NULL, "
     "updated_at TEXT NOT NULL);"
     "INSERT INTO labels VALUES (1, 'n', NULL, 'NULLDESC00', 1, 2, 'circle', 0, 'c', 't', 'a', 'b');"
     "CREATE TABLE db_version (id INTEGER PRIMARY KEY, version INTEGER, updated_at TEXT);"
     "INSERT INTO db_version VALUES (1, 1, 'x');",
     nullptr, "get_label_by_key", R"({"key":"NULLDESC00"})",
     "cannot read column 2 (description): found NULL, expected text"},
    {"NullDescriptionListed",
     "CREATE TABLE labels (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, description TEXT, key TEXT "
     "NOT NULL UNIQUE, width REAL NOT NULL, height REAL NOT NULL, shape_type TEXT NOT NULL DEFAULT 'rectangle', "
     "margin REAL NOT NULL DEFAULT 0, content TEXT NOT NULL, thumbnail TEXT NOT NULL, created_at TEXT NOT NULL, "
     "updated_at TEXT NOT NULL);"
     "INSERT INTO labels VALUES (1, 'n', NULL, 'NULLDESC00', 1, 2, 'circle', 0, 'c', 't', 'a', 'b');"
     "CREATE TABLE db_version (id INTEGER PRIMARY KEY, version INTEGER, updated_at TEXT);"
     "INSERT INTO db_version VALUES (1, 1, 'x');",
     nullptr, "list_labels", R"({"args":{"offset":0,"limit":16}})", R"([[[1,"n","","NULLDESC00",1.0,2.0,"t","b"]],1])"},
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class InvokeBroken : public InvokeTest, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  // What `sqlite3 data.db .dump` prints, but for the list's index.
  std::string dump_without_list_index() {
    std::istringstream lines(run_program({"sqlite3", db_path().string(), ".dump"}).out);
    std::string kept, line;
    while (std::getline(lines, line)) {
      // The index's CREATE statement takes a single line of the dump, so leaving out that line
      // removes it and keeps the rest comparable.
      if (line.find("idx_labels_changed_at") == std::string::npos) kept += line + '\n';
    }
    return kept;
  }
};

TEST_P(InvokeBroken, ExactReplyAndNothingLost) {
  const BrokenCase& c = GetParam();
  // The program has not run yet, so nobody else has made the folder the file goes into.
  std::filesystem::create_directories(data_folder());
  if (c.setup_sql) {
    // The temporary connection closes at the end of this statement, so the setup is fully on disk
    // before the file is read and the program starts.
    RawDb(db_path()).exec(c.setup_sql);
  } else {
    std::ofstream(db_path()) << c.file_text;
  }
  const std::string bytes = file_bytes(db_path());
  // A file of plain text has no dump to take; for that case the bytes are compared instead.
  const std::string dump = c.setup_sql ? dump_without_list_index() : "";
  auto run = invoke(c.command, c.args);
  EXPECT_EQ(run.out, c.reply);
  EXPECT_EQ(run.exit_code, c.reply[0] == '[' ? 0 : 1);
  // Nothing changes but that a file at the schema's version gains the list's index.
  if (c.setup_sql) {
    // Bytes would not do here: listing the NULL description case opens a file at version 1 and
    // adds the index, which changes the file although no row is different.
    EXPECT_EQ(dump_without_list_index(), dump);
  } else {
    EXPECT_TRUE(file_bytes(db_path()) == bytes) << "the file changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InvokeBroken, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(InvokeTest, DataFolderProblems) {
  // No variable names a data folder.
  auto none = run_program({VORPIN_INVOKE, "list_labels", R"({"args":{"offset":0,"limit":16}})"},
                          {{"APPDATA", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}});
  // This run bypasses invoke(), which would set APPDATA, so the reply still has its line end.
  EXPECT_EQ(none.out, "Failed to get APPDATA environment variable\n");
  EXPECT_EQ(none.exit_code, 1);

  // A file where the folder should be.
  { std::ofstream(dir_.path() / "Vorpin") << "x"; }
  auto blocked = invoke("get_label", R"({"id":1})");
  EXPECT_EQ(blocked.out, "Failed to create data directory: Not a directory");
  EXPECT_EQ(file_bytes(dir_.path() / "Vorpin"), "x");
}

TEST_F(InvokeTest, FallsBackToXdgDataHome) {
  testing::TempDir xdg;
  // HOME is left as it is: an absolute XDG_DATA_HOME is taken before HOME is considered.
  auto saved = run_program({VORPIN_INVOKE, "save_label", R"({"args":["n","d","XDGXDGXDG1",1,1,"r",0,"c",""]})"},
                           {{"APPDATA", std::nullopt}, {"XDG_DATA_HOME", xdg.path().string()}});
  EXPECT_EQ(saved.out, "1\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(xdg.path() / "Vorpin" / "data.db"));
  // The fixture's own folder must stay absent, which shows that the label went to the XDG folder
  // and was not written in both places.
  EXPECT_FALSE(std::filesystem::exists(data_folder()));
}

}  // namespace
}  // namespace vorpin
