// Opening the label database: creation, the exact schema, the version table
// and its migration, the connection's settings, and broken files.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "label_store/database.h"
#include "label_store/schema.h"
#include "label_store/timestamp.h"
#include "label_store/label_operations.h"
#include "label_store_support.h"

namespace vorpin {
namespace {

using testing::file_bytes;
using testing::LabelStoreTest;
using testing::RawDb;
using testing::run_program;

// What `sqlite3 data.db .schema` prints for a file at the current version.
const char* kExpectedSchema =
    "CREATE TABLE db_version (\n"
    "            id INTEGER PRIMARY KEY CHECK (id = 1),\n"
    "            version INTEGER NOT NULL,\n"
    "            updated_at TEXT NOT NULL\n"
    "        );\n"
    "CREATE TABLE labels (\n"
    "          id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "          name TEXT NOT NULL,\n"
    "          description TEXT,\n"
    "          key TEXT NOT NULL UNIQUE,\n"
    "          width REAL NOT NULL,\n"
    "          height REAL NOT NULL,\n"
    "          shape_type TEXT NOT NULL DEFAULT 'rectangle',\n"
    "          margin REAL NOT NULL DEFAULT 0,\n"
    "          content TEXT NOT NULL,\n"
    "          thumbnail TEXT NOT NULL,\n"
    "          created_at TEXT NOT NULL,\n"
    "          updated_at TEXT NOT NULL\n"
    "        );\n"
    "CREATE TABLE sqlite_sequence(name,seq);\n"
    "CREATE INDEX idx_labels_key ON labels(key);\n"
    "CREATE INDEX idx_labels_changed_at ON labels(julianday(updated_at));\n";

using DatabaseTest = LabelStoreTest;

TEST_F(DatabaseTest, FirstOpenCreatesFolderFileAndSchema) {
  ASSERT_FALSE(std::filesystem::exists(data_folder()));
  // Taken before the open, so the time stored in the version row can be checked against a lower
  // bound.
  const std::string before = storage_timestamp_now();
  {
    // The inner block lets the connection go before the sqlite3 program and the raw connection
    // read the file.
    auto db = db_open();
    ASSERT_TRUE(db.ok()) << db.error();
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(db_path()));

  auto schema = run_program({"sqlite3", db_path().string(), ".schema"});
  EXPECT_EQ(schema.exit_code, 0);
  // SQLite stores the text of a CREATE statement as it was written, so even a change of
  // indentation in the schema's SQL fails this comparison. sqlite_sequence is not created by the
  // program's own SQL: SQLite adds it for AUTOINCREMENT.
  EXPECT_EQ(schema.out, kExpectedSchema);

  RawDb raw(db_path());
  const std::string version_row = raw.query("SELECT id, version, updated_at FROM db_version");
  EXPECT_TRUE(version_row.starts_with("1|1|")) << version_row;
  // The row reads "1|1|" followed by the time, so dropping four characters leaves the time, which
  // is compared as text.
  EXPECT_GE(version_row.substr(4), before);
  EXPECT_EQ(raw.query("SELECT COUNT(*) FROM labels"), "0");
  // The UNIQUE constraint's own index and the named one, both on key, and
  // the list's index.
  EXPECT_EQ(raw.query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'labels' ORDER BY name"),
            "idx_labels_changed_at\nidx_labels_key\nsqlite_autoindex_labels_1");
}

TEST_F(DatabaseTest, LaterOpensLeaveTheFileByteIdentical) {
  ASSERT_TRUE(db_open().ok());
  // Comparing bytes is stricter than comparing rows: SQLite raises a change counter in the file
  // header when a transaction writes, so rewriting the same values would still show.
  const std::string first = file_bytes(db_path());
  ASSERT_TRUE(db_open().ok());
  ASSERT_TRUE(db_list_labels({std::nullopt, 0, 10}).ok());
  EXPECT_TRUE(file_bytes(db_path()) == first) << "the file changed";
}

TEST_F(DatabaseTest, ConnectionSettings) {
  auto db = db_open();
  ASSERT_TRUE(db.ok()) << db.error();
  // A borrowed pointer: db owns the connection and has to outlive its use here.
  sqlite3* c = db.value().get();
  // In milliseconds: a connection that finds the file locked keeps trying for up to five seconds
  // before it gives up with a busy error.
  EXPECT_EQ(RawDb::query_on(c, "PRAGMA busy_timeout"), "5000");
  EXPECT_EQ(sqlite3_db_mutex(c), nullptr);  // no per-connection mutex
  // 0 means the database can be written; SQLite answers 1 for read-only and -1 for a name it does
  // not know.
  EXPECT_EQ(sqlite3_db_readonly(c, "main"), 0);
  // Extended result codes: a unique violation reports its own code.
  ASSERT_EQ(sqlite3_exec(c, "INSERT INTO db_version (id, version, updated_at) VALUES (1, 1, 'x')", nullptr, nullptr,
                         nullptr),
            SQLITE_CONSTRAINT_PRIMARYKEY);
  // Nothing set but the defaults.
  EXPECT_EQ(RawDb::query_on(c, "PRAGMA journal_mode"), "delete");
}

TEST_F(DatabaseTest, EmptiedVersionTableRerunsTheMigrationAndKeepsRows) {
  ASSERT_TRUE(db_insert_label(testing::sample_label("KEEPMEKEEP")).ok());
  const std::string rows = all_rows();
  {
    RawDb raw(db_path());
    raw.exec("DELETE FROM db_version");
  }
  // Without a version row the file counts as not yet migrated, so step 1 runs over tables that
  // already exist. It has to accept them, keep the label and write the row back.
  ASSERT_TRUE(db_open().ok());
  EXPECT_EQ(all_rows(), rows);
  RawDb raw(db_path());
  EXPECT_TRUE(raw.query("SELECT id, version FROM db_version") == "1|1");
}

TEST_F(DatabaseTest, SimultaneousFirstOpensLeaveOneSchema) {
  std::vector<std::thread> threads;
  // Sized before the threads start and never resized, so each thread can write its own slot
  // without a lock.
  std::vector<std::string> errors(8);
  for (size_t i = 0; i < errors.size(); ++i) {
    // The index is captured by value because the loop goes on changing i while the threads run.
    threads.emplace_back([&, i] {
      auto db = db_open();
      if (!db) errors[i] = db.error();
    });
  }
  for (auto& t : threads) t.join();
  // Read only after the joins. A thread that lost the race to create the schema must find it in
  // place and carry on, not report a busy or "already exists" error.
  for (const auto& e : errors) EXPECT_EQ(e, "");
  RawDb raw(db_path());
  EXPECT_EQ(raw.query("SELECT id, version FROM db_version"), "1|1");
  EXPECT_EQ(run_program({"sqlite3", db_path().string(), ".schema"}).out, kExpectedSchema);
}

// A broken or unusual database file and what opening it answers.
struct FileFixture {
  const char* name;
  // Called when the data folder exists but data.db does not, so it may create anything at that
  // path, even a folder.
  std::function<void(const std::filesystem::path& db_path)> make;
  const char* open_error;     // nullptr: the open succeeds
  const char* version_after;  // "id|version" of db_version afterwards; nullptr: not looked at
  // When false, the test runs no SQL on the file and compares its bytes instead.
  bool sqlite_file = true;    // false: the fixture is no database at all
};

// A file made by plain SQL.
std::function<void(const std::filesystem::path&)> with_sql(std::string sql) {
  // The SQL is captured by value, since the fixture table keeps the function long after the
  // argument is gone. The raw connection closes when the call ends, before the code under test
  // opens the file.
  return [sql](const std::filesystem::path& path) {
    RawDb raw(path);
    raw.exec(sql);
  };
}

// The one row, with id 7, gives the tests something to lose. Its times 'x' and 'y' are no dates,
// so julianday(updated_at) is NULL for it and the index on that expression has to cope.
const char* kLabelsTable =
    "CREATE TABLE labels (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, description TEXT, key TEXT NOT "
    "NULL UNIQUE, width REAL NOT NULL, height REAL NOT NULL, shape_type TEXT NOT NULL DEFAULT 'rectangle', margin "
    "REAL NOT NULL DEFAULT 0, content TEXT NOT NULL, thumbnail TEXT NOT NULL, created_at TEXT NOT NULL, updated_at "
    "TEXT NOT NULL);"
    "INSERT INTO labels VALUES (7, 'kept', 'd', 'KEPTKEPTKE', 1, 2, 'circle', 3, 'c', 't', 'x', 'y');";
const char* kVersionTable =
    "CREATE TABLE db_version (id INTEGER PRIMARY KEY CHECK (id = 1), version INTEGER NOT NULL, updated_at TEXT NOT "
    "NULL);";

// The value is pasted in as an SQL literal, so the caller picks the stored type: "1.5" stays a
// real and "'one'" stays text, because an INTEGER column converts only what it can turn into an
// integer without loss.
std::string version_is(const std::string& value) {
  return std::string(kVersionTable) + "INSERT INTO db_version VALUES (1, " + value + ", 'then');";
}

// The step asked for is the stored version plus one: -1 asks for step 0 and -3 for step -2, which
// are unknown, while 0 asks for step 1 and ends at "1|1". Version 2 is left as it is. 4294967296
// is 2 to the power 32; cut to 32 bits it would read as 0 and start the migration, so the range
// has to be checked.
const FileFixture kFileFixtures[] = {
    {"NotADatabase",
     [](const std::filesystem::path& path) { std::ofstream(path) << "hello, this is not a database\n"; },
     "DB init error: create db_version table failed: file is not a database", nullptr, false},
    {"FolderInsteadOfFile", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
     "DB open error: unable to open database file", nullptr, false},
    {"VersionMinusOne", with_sql(std::string(kLabelsTable) + version_is("-1")),
     "DB init error: Unknown migration version: 0", "1|-1"},
    {"VersionMinusThree", with_sql(std::string(kLabelsTable) + version_is("-3")),
     "DB init error: Unknown migration version: -2", "1|-3"},
    {"VersionReal", with_sql(std::string(kLabelsTable) + version_is("1.5")),
     "DB init error: get version value failed: cannot read column 0 (version): found real, expected integer",
     "1|1.5"},
    {"VersionBeyond32Bits", with_sql(std::string(kLabelsTable) + version_is("4294967296")),
     "DB init error: get version value failed: cannot read column 0 (version): integer 4294967296 is outside the "
     "32-bit range",
     "1|4294967296"},
    {"VersionText", with_sql(std::string(kLabelsTable) + version_is("'one'")),
     "DB init error: get version value failed: cannot read column 0 (version): found text, expected integer",
     "1|one"},
    {"VersionTableOfAnotherShape",
     with_sql(std::string(kLabelsTable) + "CREATE TABLE db_version (id INTEGER PRIMARY KEY, v INTEGER);"),
     "DB init error: prepare version query failed: no such column: version", nullptr},
    {"IndexNameTaken", with_sql("CREATE TABLE other (x); CREATE INDEX labels ON other (x);"),
     "DB init error: create labels table failed: there is already an index named labels", nullptr},
    {"LabelsWithoutKeyColumn", with_sql("CREATE TABLE labels (id INTEGER PRIMARY KEY, name TEXT);"),
     "DB init error: create index failed: no such column: key", nullptr},
    {"VersionRowRefused",
     with_sql(std::string(kVersionTable) +
              "CREATE TRIGGER refuse BEFORE INSERT ON db_version BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
     "DB init error: set db version failed: refused", nullptr},
    {"VersionZero", with_sql(std::string(kLabelsTable) + version_is("0")), nullptr, "1|1"},
    {"NewerVersion", with_sql(std::string(kLabelsTable) + version_is("2")), nullptr, "1|2"},
    {"OlderFileWithoutVersionTable", with_sql(kLabelsTable), nullptr, "1|1"},
};

// googletest finds this by argument type, so it must stay in the namespace of FileFixture. It
// makes failure messages show the name instead of raw bytes.
void PrintTo(const FileFixture& f, std::ostream* os) { *os << f.name; }

class BrokenFile : public LabelStoreTest, public ::testing::WithParamInterface<FileFixture> {};

TEST_P(BrokenFile, OpenAnswersAndKeepsEveryRow) {
  const FileFixture& f = GetParam();
  std::filesystem::create_directories(data_folder());
  f.make(db_path());
  const bool is_db = f.sqlite_file;
  // The type test matters for IndexNameTaken, where "labels" is an index: counting by name alone
  // would give 1, and reading the rows would then query a table that does not exist. Files that
  // are no database are ruled out first, before a raw connection is opened on them.
  const bool has_labels =
      is_db && RawDb(db_path()).query("SELECT COUNT(*) FROM sqlite_master WHERE name = 'labels' AND type = 'table'") == "1";
  const std::string rows_before = has_labels ? all_rows() : "";
  const std::string bytes_before = file_bytes(db_path());

  // A failed open can leave part of its work behind, such as the labels table in
  // VersionRowRefused, and the second round shows that this does not change the answer.
  for (int attempt = 0; attempt < 2; ++attempt) {  // every open answers the same
    auto db = db_open();
    if (f.open_error) {
      ASSERT_FALSE(db.ok());
      EXPECT_EQ(db.error(), f.open_error);
    } else {
      ASSERT_TRUE(db.ok()) << db.error();
    }
  }
  if (!is_db) {
    EXPECT_TRUE(file_bytes(db_path()) == bytes_before) << "the file changed";
    return;
  }
  if (has_labels) {
    EXPECT_EQ(all_rows(), rows_before);
  }
  if (f.version_after) {
    // A refused version must stay as it was found: -1 is still "1|-1" after two attempts, not
    // corrected to something that would open.
    EXPECT_EQ(RawDb(db_path()).query("SELECT id, version FROM db_version"), f.version_after);
  }
}

// googletest builds the test names from this, and they must be unique and made of letters, digits
// and underscores. New fixtures need names that fit.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenFile, ::testing::ValuesIn(kFileFixtures),
                         [](const ::testing::TestParamInfo<FileFixture>& info) { return info.param.name; });

TEST_F(DatabaseTest, FileWithoutTheListIndexGainsItAndListsTheSameRows) {
  // A file as the schema's first version made it, with the index on the
  // whole second that earlier copies add, times that tie within a second, a
  // time that cannot be read and rows of all ages.
  std::filesystem::create_directories(data_folder());
  {
    RawDb raw(db_path());
    // The version row already says 1, so no migration step is due. The missing index has to be
    // added on opening all the same, and the version must still be 1 afterwards.
    raw.exec(std::string(kCreateVersionTableSql) + ";" + kCreateLabelsTableSql + ";" + kCreateKeyIndexSql +
             ";CREATE INDEX idx_labels_updated_at ON labels(datetime(updated_at) DESC)"
             ";INSERT INTO db_version VALUES (1, 1, '2025-01-01T00:00:00+00:00');");
    // The ids are 1 to 6 in this order. Newest first gives 5, then 1, 2 and 6 with fractions .5,
    // .1 and none, then 3, and last 4, whose time reads as NULL and sorts lowest. Ordering by the
    // whole second would tie those three and leave the id to decide: 6, 2, 1.
    const char* times[] = {"2025-03-01T10:00:00.5+00:00", "2025-03-01T10:00:00.1+00:00", "2024-12-31T23:59:59+00:00",
                           "sometime", "2026-01-01T00:00:00.999999999+00:00", "2025-03-01T10:00:00+00:00"};
    int i = 0;
    for (const char* t : times) {
      raw.exec("INSERT INTO labels (name, description, key, width, height, content, thumbnail, created_at, updated_at) "
               "VALUES ('L" + std::to_string(i) + "', 'd', 'KEY000000" + std::to_string(i) + "', 1, 1, 'c', 't', '" +
               t + "', '" + t + "')");
      ++i;
    }
  }
  // Nothing is bound to ?1 here, so it is NULL and the first condition lets all rows through, as a
  // list without a keyword does.
  const char* page_sql =
      "SELECT id FROM labels WHERE ?1 IS NULL OR name LIKE ?1 OR description LIKE ?1 "
      "ORDER BY julianday(updated_at) DESC, id DESC LIMIT 100 OFFSET 0";
  // Run while the index is still absent, so this is the order SQLite finds by sorting; the next
  // line confirms the index is not there yet.
  const std::string before = RawDb(db_path()).query(page_sql);
  ASSERT_EQ(RawDb(db_path()).query("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_labels_changed_at'"), "0");

  auto page = db_list_labels({std::nullopt, 0, 100});
  ASSERT_TRUE(page.ok()) << page.error();
  std::string listed;
  for (const auto& row : page.value().rows) listed += (listed.empty() ? "" : "\n") + std::to_string(row.id);
  EXPECT_EQ(listed, before);
  // Newest first, also within the second that three of them share.
  EXPECT_EQ(listed, "5\n1\n2\n6\n3\n4");
  EXPECT_EQ(page.value().total, 6);

  RawDb raw(db_path());
  EXPECT_EQ(raw.query("SELECT sql FROM sqlite_master WHERE name = 'idx_labels_changed_at'"),
            "CREATE INDEX idx_labels_changed_at ON labels(julianday(updated_at))");
  EXPECT_EQ(raw.query(page_sql), before);
  // The list reads its order from the index instead of sorting whole rows:
  // only the rows within one second are sorted further.
  const std::string plan = raw.query(std::string("EXPLAIN QUERY PLAN ") + page_sql);
  EXPECT_NE(plan.find("idx_labels_changed_at"), std::string::npos) << plan;
  // SQLite names a temporary B-tree in the plan when it has to sort. Index entries end with the
  // rowid, which is id here, so walking the index backwards already satisfies both ORDER BY terms.
  EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
  // The earlier copies' index stays for them.
  EXPECT_EQ(raw.query("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_labels_updated_at'"), "1");
  EXPECT_EQ(raw.query("SELECT version FROM db_version"), "1");
}

TEST_F(DatabaseTest, NewerVersionIsUsedAsItIs) {
  // Only the version table is looked at: no label table appears.
  std::filesystem::create_directories(data_folder());
  with_sql(version_is("5"))(db_path());
  ASSERT_TRUE(db_open().ok());
  RawDb raw(db_path());
  // The untouched 'then' shows that the row was not rewritten, which the version number alone
  // would not.
  EXPECT_EQ(raw.query("SELECT version, updated_at FROM db_version"), "5|then");
  EXPECT_EQ(raw.query("SELECT COUNT(*) FROM sqlite_master WHERE name = 'labels'"), "0");
  // There is no "DB init error" in front because the open itself succeeded; it is the list's query
  // that fails.
  EXPECT_EQ(db_list_labels({std::nullopt, 0, 10}).error(), "no such table: labels");
}

TEST_F(DatabaseTest, FailedMigrationIsRunAgainNextTime) {
  std::filesystem::create_directories(data_folder());
  with_sql(std::string(kVersionTable) +
           "CREATE TRIGGER refuse BEFORE INSERT ON db_version BEGIN SELECT RAISE(ABORT, 'refused'); END;")(db_path());
  EXPECT_EQ(db_open().error(), "DB init error: set db version failed: refused");
  // The label table stayed; once the obstacle is gone step 1 completes.
  RawDb(db_path()).exec("DROP TRIGGER refuse");
  ASSERT_TRUE(db_open().ok());
  // Only the part from the labels table on is compared. The version table was made by this test
  // from one line of SQL, and SQLite keeps that text, so the head can never match the program's
  // own layout.
  const std::string expected_tail = std::string(kExpectedSchema).substr(std::string(kExpectedSchema).find("CREATE TABLE labels"));
  EXPECT_TRUE(run_program({"sqlite3", db_path().string(), ".schema"}).out.ends_with(expected_tail));
  EXPECT_EQ(RawDb(db_path()).query("SELECT id, version FROM db_version"), "1|1");
}

}  // namespace
}  // namespace vorpin
