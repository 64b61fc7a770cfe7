// The six label operations on a real database file: what they store, find
// and answer, and that a failing write leaves the table as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "label_store/label_operations.h"
#include "label_store/timestamp.h"
#include "label_store_support.h"

namespace vorpin {
namespace {

using testing::Harness;
using testing::LabelStoreTest;
using testing::RawDb;
using testing::sample_label;

using OperationsTest = LabelStoreTest;

// The values set here differ from what sample_label gives, so a column that an update fails to
// write shows up as a mismatch. 70.5 and 1.25 are exact in binary and survive the round trip for
// an == comparison.
UpdateLabelArgs update_of(int64_t id, const std::string& name) {
  UpdateLabelArgs u;
  u.id = id;
  u.name = name;
  u.description = "new description";
  u.width = 70.5;
  u.height = 20;
  u.shape_type = "circle";
  u.margin = 1.25;
  u.content = "{\"new\":true}";
  u.thumbnail = "";
  return u;
}

TEST_F(OperationsTest, InsertThenGetByKeyGivesEveryColumnBack) {
  auto id = db_insert_label(sample_label("ABCDEFGHIJ", "Shoebox"));
  ASSERT_TRUE(id.ok()) << id.error();
  // The fixture gives the test a data folder of its own, so the first row gets id 1. Other tests
  // here rely on that when they pass 1 to an update or a delete.
  EXPECT_EQ(id.value(), 1);

  auto label = db_get_label_by_key("ABCDEFGHIJ");
  ASSERT_TRUE(label.ok()) << label.error();
  const StoredLabel& l = label.value();
  // The comparison below takes its expected times from the row itself, so empty times would pass
  // it; this line rules them out.
  EXPECT_FALSE(l.created_at.empty());
  // Expecting created_at in updated_at as well makes the test demand that an insert stamps both
  // columns with the same text.
  EXPECT_EQ(l, (StoredLabel{.id = 1,
                            .name = "Shoebox",
                            .description = "description of Shoebox",
                            .key = "ABCDEFGHIJ",
                            .width = 50,
                            .height = 30,
                            .shape_type = "rectangle",
                            .margin = 2,
                            .content = sample_label("x").content,
                            .thumbnail = "data:image/png;base64,AAAA",
                            .created_at = l.created_at,
                            .updated_at = l.created_at}));

  // Numbers are stored as reals; the key compares exactly.
  EXPECT_EQ(RawDb(db_path()).query("SELECT typeof(width), typeof(margin) FROM labels"), "real|real");
  EXPECT_EQ(db_get_label_by_key("abcdefghij").error(), "Label not found");

  auto content = db_get_label(1);
  ASSERT_TRUE(content.ok()) << content.error();
  EXPECT_EQ(content.value().key, "ABCDEFGHIJ");
  EXPECT_EQ(content.value().content, sample_label("x").content);
}

TEST_F(OperationsTest, KeyIsCheckedBeforeTheDatabaseIsOpened) {
  const struct {
    std::string key;
    bool stored;
  } cases[] = {
      {"ABCDEFGHI", false},
      {"ABCDEFGHIJK", false},
      {"ABCDEFGHI\xC3\xA9", false},  // ten characters, eleven bytes
      {"ABCDEFGH\tJ", true},
  };
  // The refused keys must stay ahead of the accepted one. The data folder's absence is the proof
  // that a key was turned down before the database was opened, and storing the last key creates
  // that folder. That key passes because a tab is ASCII too: eight letters, the tab and J make
  // ten.
  for (const auto& c : cases) {
    auto id = db_insert_label(sample_label(c.key));
    if (c.stored) {
      EXPECT_TRUE(id.ok()) << id.error();
    } else {
      ASSERT_FALSE(id.ok());
      EXPECT_EQ(id.error(), "Invalid key: must be 10 ASCII characters");
      EXPECT_FALSE(std::filesystem::exists(data_folder())) << "opened for " << c.key;
    }
  }
}

TEST_F(OperationsTest, DuplicateKeyAddsNothingAndChangesNothing) {
  ASSERT_TRUE(db_insert_label(sample_label("DUPLICATE0", "first")).ok());
  const std::string before = all_rows();
  // The second label has the same key but another name and description, so a replaced row would
  // alter the snapshot just as an added one would.
  auto again = db_insert_label(sample_label("DUPLICATE0", "second"));
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "DB insert error: UNIQUE constraint failed: labels.key");
  EXPECT_EQ(all_rows(), before);
}

TEST_F(OperationsTest, DeletedIdsAreNotHandedOutAgain) {
  ASSERT_EQ(db_insert_label(sample_label("AAAAAAAAAA")).value(), 1);
  ASSERT_EQ(db_insert_label(sample_label("BBBBBBBBBB")).value(), 2);
  // Row 2 holds the highest id, the case where SQLite would reuse the number if it took the
  // largest id present plus one: 1 + 1 = 2. Getting 3 below shows that the highest id handed out
  // is remembered apart from the rows.
  ASSERT_TRUE(db_delete_label(2).ok());
  EXPECT_EQ(db_get_label(2).error(), "Label not found");
  EXPECT_EQ(db_insert_label(sample_label("CCCCCCCCCC")).value(), 3);
}

TEST_F(OperationsTest, UpdateRewritesAllButIdKeyAndCreatedAt) {
  ASSERT_TRUE(db_insert_label(sample_label("UPDATEKEY0")).ok());
  const StoredLabel before = db_get_label_by_key("UPDATEKEY0").value();
  ASSERT_TRUE(db_update_label(update_of(1, "renamed")).ok());
  const StoredLabel after = db_get_label_by_key("UPDATEKEY0").value();
  // updated_at is filled in from the row under test, so this comparison says nothing about it; the
  // checks that follow do.
  EXPECT_EQ(after, (StoredLabel{.id = 1,
                                .name = "renamed",
                                .description = "new description",
                                .key = "UPDATEKEY0",
                                .width = 70.5,
                                .height = 20,
                                .shape_type = "circle",
                                .margin = 1.25,
                                .content = "{\"new\":true}",
                                .thumbnail = "",
                                .created_at = before.created_at,
                                .updated_at = after.updated_at}));
  // Equality is allowed because the insert and the update may fall on the same clock reading.
  EXPECT_GE(after.updated_at, before.updated_at);

  // The same values again still count as a change and take a new time, once
  // the clock has moved on from the first update's.
  while (storage_timestamp_now() <= after.updated_at) std::this_thread::yield();
  ASSERT_TRUE(db_update_label(update_of(1, "renamed")).ok());
  // Strictly greater can be asked for here, since the loop above ended only when a fresh timestamp
  // was already past the first update's.
  EXPECT_GT(db_get_label_by_key("UPDATEKEY0").value().updated_at, after.updated_at);
}

// Returns once the wall clock, which stamps every write, has moved to its next millisecond.
void wait_for_next_millisecond() {
  using namespace std::chrono;
  // Rounding down to whole milliseconds gives the value to wait on: a call at 12.7 ms remembers 12
  // and returns once the clock reads 13. The wait is therefore at most about a millisecond, not a
  // fixed sleep.
  const auto start = floor<milliseconds>(system_clock::now());
  while (floor<milliseconds>(system_clock::now()) == start) std::this_thread::yield();
}

TEST_F(OperationsTest, TheLabelChangedLastListsFirstAlsoWithinOneSecond) {
  const auto names = [] {
    std::vector<std::string> found;
    auto page = db_list_labels({std::nullopt, 0, 10});
    EXPECT_TRUE(page.ok()) << page.error();
    if (page.ok())
      for (const auto& row : page.value().rows) found.push_back(row.name);
    return found;
  };
  for (const char* name : {"First", "Second", "Third"}) {
    wait_for_next_millisecond();
    // Five letters of the name plus KEY00 make the ten characters a key needs, for example
    // SeconKEY00 for Second, and the three results differ.
    ASSERT_TRUE(db_insert_label(sample_label(std::string(name).substr(0, 5) + "KEY00", name)).ok());
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"Third", "Second", "First"}));
  // This wait decides the outcome. Rows with equal times are listed by descending id, so an update
  // in the same millisecond as the insert of Third would leave First, with id 1, behind it.
  wait_for_next_millisecond();
  ASSERT_TRUE(db_update_label(update_of(1, "First")).ok());
  EXPECT_EQ(names(), (std::vector<std::string>{"First", "Third", "Second"}));
}

TEST_F(OperationsTest, MissingRowsAnswerAsTheyShould) {
  ASSERT_TRUE(db_insert_label(sample_label("PRESENT000")).ok());
  const std::string before = all_rows();
  EXPECT_EQ(db_update_label(update_of(99, "x")).error(), "Label not found");
  EXPECT_EQ(db_update_label(update_of(-1, "x")).error(), "Label not found");
  // Deleting an absent row counts as success, while updating or reading one is an error; the final
  // snapshot shows that none of these calls touched the row that exists.
  EXPECT_TRUE(db_delete_label(99).ok());
  EXPECT_EQ(db_get_label(99).error(), "Label not found");
  EXPECT_EQ(db_get_label_by_key("ABSENT0000").error(), "Label not found");
  EXPECT_EQ(all_rows(), before);
}

// Writes that the database refuses half-way, through triggers that abort
// after the row was written: the statement's change is undone as a whole.
TEST_F(OperationsTest, RefusedWritesLeaveTheTableAsItWas) {
  ASSERT_TRUE(db_insert_label(sample_label("GUARDED000")).ok());
  {
    // The block closes this connection before the store writes again. The triggers stay behind in
    // the file, so they also act on the store's own connection.
    RawDb raw(db_path());
    raw.exec(
        "CREATE TRIGGER no_insert AFTER INSERT ON labels BEGIN SELECT RAISE(ABORT, 'insert refused'); END;"
        "CREATE TRIGGER no_update AFTER UPDATE ON labels BEGIN SELECT RAISE(ABORT, 'update refused'); END;"
        "CREATE TRIGGER no_delete AFTER DELETE ON labels BEGIN SELECT RAISE(ABORT, 'delete refused'); END;");
  }
  const std::string before = all_rows();
  EXPECT_EQ(db_insert_label(sample_label("REFUSED000")).error(), "DB insert error: insert refused");
  EXPECT_EQ(db_update_label(update_of(1, "changed")).error(), "DB update error: update refused");
  EXPECT_EQ(db_delete_label(1).error(), "DB delete error: delete refused");
  EXPECT_EQ(all_rows(), before);
  // The refused insert had already been given id 2. The counter being back at 1 shows that the
  // undo covers SQLite's own bookkeeping table as well as the label rows.
  EXPECT_EQ(RawDb(db_path()).query("SELECT seq FROM sqlite_sequence WHERE name = 'labels'"), "1");
}

TEST_F(OperationsTest, WriteWaitsForALockThenFails) {
  ASSERT_TRUE(db_insert_label(sample_label("LOCKED0000")).ok());
  const std::string before = all_rows();
  RawDb other(db_path());
  other.exec("BEGIN IMMEDIATE");  // holds the write lock; readers may go on
  // A steady clock is used for the measurement so that an adjustment of the wall clock cannot
  // stretch or shorten it.
  const auto start = std::chrono::steady_clock::now();
  auto id = db_insert_label(sample_label("WAITING000"));
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error(), "DB insert error: database is locked");
  // Only a lower bound is checked: the insert must have kept waiting for at least 4.5 seconds
  // before it gave up. This makes the test slow by design, as the lock is held for the whole call.
  EXPECT_GE(waited, std::chrono::milliseconds(4500));
  // Reading has to work while the other connection still holds its write lock, so this check must
  // come before the ROLLBACK.
  EXPECT_TRUE(db_get_label_by_key("LOCKED0000").ok());
  other.exec("ROLLBACK");
  EXPECT_EQ(all_rows(), before);
}

// Labels with names chosen for the search cases.
class ListTest : public LabelStoreTest {
 protected:
  void SetUp() override {
    const char* names[] = {"Shoebox", "Parcel 1000", "100% cotton", "O'Brien's -- note", "under_score", "Plain"};
    int i = 0;
    for (const char* name : names) {
      // The keys run from KEY1000000 to KEY1000005, three letters and seven digits, which keeps
      // them at the required ten characters.
      auto a = sample_label("KEY" + std::to_string(1000000 + i), name);
      // The default description is replaced because its text would match searches by itself:
      // "description of" contains an o, so the keyword "o" would find six rows instead of five.
      // Only Plain keeps a description, to give "box" a match outside the name.
      a.description = i == 5 ? "box of things" : "";
      ASSERT_TRUE(db_insert_label(a).ok());
      ++i;
    }
    // Distinct seconds, newest last inserted, so the order is known.
    RawDb raw(db_path());
    // Row 6 becomes 2025-01-06T10:00:00.5+00:00. The pattern yields a valid date for ids 1 to 9
    // only, so a tenth name would need another way to build its day.
    raw.exec("UPDATE labels SET updated_at = '2025-01-0' || id || 'T10:00:00.5+00:00'");
  }

  // Names of a page, and its total.
  std::pair<std::vector<std::string>, int64_t> names_of(const ListLabelsArgs& args) {
    auto page = db_list_labels(args);
    EXPECT_TRUE(page.ok()) << page.error();
    std::vector<std::string> names;
    // No case expects a total of -1, so a failed listing cannot pass for an empty result.
    if (!page.ok()) return {names, -1};
    for (const auto& row : page.value().rows) names.push_back(row.name);
    return {names, page.value().total};
  }
};

TEST_F(ListTest, KeywordOffsetAndLimit) {
  using Names = std::vector<std::string>;
  const Names all = {"Plain", "under_score", "O'Brien's -- note", "100% cotton", "Parcel 1000", "Shoebox"};
  // Wildcards in a keyword keep their LIKE meaning: "100%" also finds Parcel 1000, and "_" stands
  // for one character and so finds all six. Spaces around a keyword are dropped, and a blank one
  // counts as none. A negative offset acts as 0 and a limit of -1 as no limit, so offset 4 gives
  // the last two rows.
  const struct {
    const char* keyword;  // nullptr: none
    int64_t offset;
    int64_t limit;
    Names names;
    int64_t total;
  } cases[] = {
      {nullptr, 0, 100, all, 6},
      {"", 0, 100, all, 6},
      {"   ", 0, 100, all, 6},
      {" Box ", 0, 100, {"Plain", "Shoebox"}, 2},  // by description, and shoebox by name
      {"BOX", 0, 100, {"Plain", "Shoebox"}, 2},
      {"100%", 0, 100, {"100% cotton", "Parcel 1000"}, 2},
      {"_", 0, 100, all, 6},
      {"r_s", 0, 100, {"under_score"}, 1},
      {"zzz", 0, 100, {}, 0},
      {nullptr, 1, 2, {"under_score", "O'Brien's -- note"}, 6},
      {nullptr, 0, 0, {}, 6},
      {nullptr, 6, 10, {}, 6},
      {nullptr, 4, -1, {"Parcel 1000", "Shoebox"}, 6},
      {nullptr, -3, 1, {"Plain"}, 6},
      {"o", 1, 2, {"under_score", "O'Brien's -- note"}, 5},
  };
  for (const auto& c : cases) {
    ListLabelsArgs args;
    // The keyword stays unset for nullptr, which keeps "no keyword" and "empty keyword" two
    // separate inputs even though both list everything.
    if (c.keyword) args.keyword = c.keyword;
    args.offset = c.offset;
    args.limit = c.limit;
    const auto [names, total] = names_of(args);
    EXPECT_EQ(names, c.names) << (c.keyword ? c.keyword : "<none>") << " " << c.offset << " " << c.limit;
    // The total counts the matches before paging: offset 1 with limit 2 returns two names but
    // still 6, and so does a limit of 0.
    EXPECT_EQ(total, c.total) << (c.keyword ? c.keyword : "<none>");
  }
}

TEST_F(ListTest, KeywordWithANulMatchesNothing) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL, which a plain literal would lose. Cut at the NUL,
  // "Shoe" would find Shoebox and the empty rest of the others would list all rows, so an empty
  // result shows the keyword was not shortened.
  for (const std::string& keyword : {"\0zzz"s, "\0"s, "Shoe\0box"s, " \0 "s}) {
    const auto [names, total] = names_of({keyword, 0, 100});
    EXPECT_TRUE(names.empty()) << names.size();
    EXPECT_EQ(total, 0);
  }
}

TEST_F(ListTest, SummaryRowsCarryTheirColumns) {
  auto page = db_list_labels({"Shoebox", 0, 10});
  ASSERT_TRUE(page.ok()) << page.error();
  ASSERT_EQ(page.value().rows.size(), 1u);
  const LabelSummary& s = page.value().rows[0];
  EXPECT_EQ(s.id, 1);
  EXPECT_EQ(s.key, "KEY1000000");
  EXPECT_EQ(s.description, "");
  EXPECT_EQ(s.width, 50.0);
  EXPECT_EQ(s.height, 30.0);
  EXPECT_EQ(s.thumbnail, "data:image/png;base64,AAAA");
  // The stored text comes back unchanged; its single fraction digit is neither padded nor dropped.
  EXPECT_EQ(s.updated_at, "2025-01-01T10:00:00.5+00:00");
}

// Keywords with SQL's quote, wildcards and comment marker find exactly what a
// LIKE with a bound parameter finds, and change nothing.
TEST_F(ListTest, KeywordIsNeverPartOfTheStatement) {
  const std::string schema = RawDb(db_path()).query("SELECT sql FROM sqlite_master ORDER BY name");
  const std::string rows = all_rows();
  for (const std::string keyword : {"O'Brien's -- n%e", "'", "%'_--", "' OR 1=1 --", "x'; DROP TABLE labels; --",
                                    "\"", "-- note", "%_%"}) {
    // The pattern is built without trimming, which is comparable with the store's search only
    // because none of these keywords begins or ends with a space.
    const std::string pattern = "%" + keyword + "%";
    std::string expected;
    {
      RawDb raw(db_path());
      sqlite3_stmt* stmt = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(raw.get(),
                                   "SELECT name FROM labels WHERE name LIKE ?1 OR description LIKE ?1 "
                                   "ORDER BY julianday(updated_at) DESC, id DESC",
                                   -1, &stmt, nullptr),
                SQLITE_OK);
      sqlite3_bind_text(stmt, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        expected += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Each name ends in a newline and none contains one, so the newlines counted below equal
        // the matching rows. The limit of 100 is above the six rows, so page and total describe
        // the same set.
        expected += '\n';
      }
      sqlite3_finalize(stmt);
    }
    auto page = db_list_labels({keyword, 0, 100});
    ASSERT_TRUE(page.ok()) << keyword << ": " << page.error();
    std::string found;
    for (const auto& row : page.value().rows) found += row.name + '\n';
    EXPECT_EQ(found, expected) << keyword;
    EXPECT_EQ(page.value().total, static_cast<int64_t>(std::count(expected.begin(), expected.end(), '\n')));
  }
  // A fixed answer is needed beside the comparison, which would also hold if both sides found
  // nothing. Here % spans the "ot" of "note".
  EXPECT_EQ(names_of({"O'Brien's -- n%e", 0, 10}).first, std::vector<std::string>{"O'Brien's -- note"});
  EXPECT_EQ(RawDb(db_path()).query("SELECT sql FROM sqlite_master ORDER BY name"), schema);
  EXPECT_EQ(all_rows(), rows);
}

TEST_F(ListTest, NewestFirstAlsoWithinASecondAndUnreadableTimesLast) {
  RawDb raw(db_path());
  // One second holds 1, 2, 5 and 6 (2 and 5 at the same instant: the later row
  // first), a later second 3; 4 has no time.
  raw.exec(
      "UPDATE labels SET updated_at = '2030-05-05T10:00:00.900+00:00' WHERE id = 1;"
      "UPDATE labels SET updated_at = '2030-05-05T10:00:00.100+00:00' WHERE id = 2;"
      "UPDATE labels SET updated_at = '2030-05-05T10:00:01+00:00' WHERE id = 3;"
      "UPDATE labels SET updated_at = 'sometime' WHERE id = 4;"
      "UPDATE labels SET updated_at = '2030-05-05T10:00:00.100+00:00' WHERE id = 5;"
      "UPDATE labels SET updated_at = '2030-05-05T10:00:00.500000001+00:00' WHERE id = 6;");
  auto page = db_list_labels({std::nullopt, 0, 100});
  ASSERT_TRUE(page.ok()) << page.error();
  std::vector<int64_t> ids;
  for (const auto& row : page.value().rows) ids.push_back(row.id);
  // Row 6 goes ahead of 5 and 2 by its fraction, .500000001 against .100, and row 4 comes last
  // because its text is no time. The page at offset 2 then starts with 6 and 5.
  EXPECT_EQ(ids, (std::vector<int64_t>{3, 1, 6, 5, 2, 4}));
  // Paging keeps that order across the page boundary.
  EXPECT_EQ(names_of({std::nullopt, 2, 2}).first, (std::vector<std::string>{"Plain", "under_score"}));
}

// A row changed behind the store's back, and what each command answers for it.
struct UnreadableRow {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* change;  // SQL on the row with id 1
  const char* list;    // reply of list_labels for that row alone (keyword "Solo")
  // A nullptr here leaves the command out for that row.
  const char* by_key;  // reply of get_label_by_key
  const char* by_id;   // reply of get_label
};

// Column numbers count from 0 within each command's own query, so description is column 2 for two
// commands and 1 for get_label. A bad value matters only to a command that reads it: a NULL
// updated_at leaves get_label working. An unusable shape_type or margin is replaced by "rectangle"
// or 0.0, and integer sizes are read as reals.
const UnreadableRow kUnreadableRows[] = {
    {"NullDescription", "UPDATE labels SET description = NULL",
     R"([[[1,"Solo","","SOLOKEY000",50.0,30.0,"t","2025-01-01T00:00:00+00:00"]],1])",
     "cannot read column 2 (description): found NULL, expected text",
     "cannot read column 1 (description): found NULL, expected text"},
    {"OddShapeAndMargin", "UPDATE labels SET shape_type = 5, margin = 'abc'",
     R"([[[1,"Solo","d","SOLOKEY000",50.0,30.0,"t","2025-01-01T00:00:00+00:00"]],1])",
     R"({"id":1,"name":"Solo","description":"d","key":"SOLOKEY000","width":50.0,"height":30.0,)"
     R"("shape_type":"rectangle","margin":0.0,"content":"c","thumbnail":"t",)"
     R"("created_at":"2025-01-01T00:00:00+00:00","updated_at":"2025-01-01T00:00:00+00:00"})",
     R"(["Solo","d","SOLOKEY000",50.0,30.0,"c"])"},
    {"ShapeNotUtf8MarginNull", "UPDATE labels SET shape_type = CAST(X'FF' AS TEXT), margin = NULL",
     R"([[[1,"Solo","d","SOLOKEY000",50.0,30.0,"t","2025-01-01T00:00:00+00:00"]],1])",
     R"({"id":1,"name":"Solo","description":"d","key":"SOLOKEY000","width":50.0,"height":30.0,)"
     R"("shape_type":"rectangle","margin":0.0,"content":"c","thumbnail":"t",)"
     R"("created_at":"2025-01-01T00:00:00+00:00","updated_at":"2025-01-01T00:00:00+00:00"})",
     R"(["Solo","d","SOLOKEY000",50.0,30.0,"c"])"},
    {"IntegerSizes", "UPDATE labels SET width = 50, height = 30",
     R"([[[1,"Solo","d","SOLOKEY000",50.0,30.0,"t","2025-01-01T00:00:00+00:00"]],1])", nullptr,
     R"(["Solo","d","SOLOKEY000",50.0,30.0,"c"])"},
    {"WidthAsText", "UPDATE labels SET width = 'wide'", "cannot read column 4 (width): found text, expected real",
     "cannot read column 4 (width): found text, expected real",
     "cannot read column 3 (width): found text, expected real"},
    {"DescriptionAsNumber", "UPDATE labels SET description = 12",
     "cannot read column 2 (description): found integer, expected text",
     "cannot read column 2 (description): found integer, expected text",
     "cannot read column 1 (description): found integer, expected text"},
    {"ContentAsBlob", "UPDATE labels SET content = X'00FF'",
     R"([[[1,"Solo","d","SOLOKEY000",50.0,30.0,"t","2025-01-01T00:00:00+00:00"]],1])",
     "cannot read column 8 (content): found blob, expected text",
     "cannot read column 5 (content): found blob, expected text"},
    {"NameNotUtf8", "UPDATE labels SET name = CAST(X'536F6C6FFF' AS TEXT)",
     "cannot read column 1 (name): the text is not valid UTF-8",
     "cannot read column 1 (name): the text is not valid UTF-8",
     "cannot read column 0 (name): the text is not valid UTF-8"},
    {"NullUpdatedAt", "UPDATE labels SET updated_at = NULL",
     "cannot read column 7 (updated_at): found NULL, expected text",
     "cannot read column 11 (updated_at): found NULL, expected text", R"(["Solo","d","SOLOKEY000",50.0,30.0,"c"])"},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const UnreadableRow& r, std::ostream* os) { *os << r.name; }

class UnreadableRowTest : public LabelStoreTest, public ::testing::WithParamInterface<UnreadableRow> {};

TEST_P(UnreadableRowTest, CommandsAnswerExactly) {
  const UnreadableRow& r = GetParam();
  // The short values set here are the ones spelled out in the expected replies; width and height
  // come from sample_label.
  auto a = sample_label("SOLOKEY000", "Solo");
  a.description = "d";
  a.content = "c";
  a.thumbnail = "t";
  ASSERT_TRUE(db_insert_label(a).ok());
  {
    RawDb raw(db_path());
    // Another program's table: no NOT NULL and no column types, so each
    // value keeps the storage class it is given.
    raw.exec("PRAGMA writable_schema = ON;"
             "UPDATE sqlite_master SET sql = replace(replace(replace(sql, 'NOT NULL', ''), ' REAL', ''), ' TEXT', '') "
             "WHERE name = 'labels';");
  }
  {
    // A new connection is needed to load the rewritten definition. Under the old one, column types
    // would convert values on the way in, such as 12 to the text '12' in description, and NOT NULL
    // would refuse the NULL cases.
    RawDb raw(db_path());
    // The fixed times make the replies predictable. They must be set before the row's own change,
    // or they would overwrite the NULL updated_at.
    raw.exec("UPDATE labels SET created_at = '2025-01-01T00:00:00+00:00', updated_at = '2025-01-01T00:00:00+00:00'");
    raw.exec(r.change);
  }
  Harness h;
  const struct {
    const char* command;
    const char* body;
    const char* reply;
  } calls[] = {
      {"list_labels", R"({"args":{"keyword":"Solo","offset":0,"limit":10}})", r.list},
      {"get_label_by_key", R"({"key":"SOLOKEY000"})", r.by_key},
      {"get_label", R"({"id":1})", r.by_id},
  };
  for (const auto& c : calls) {
    if (c.reply == nullptr) continue;
    auto out = h.call_json(c.command, c.body);
    EXPECT_EQ(out.text, c.reply) << c.command;
    // Success is read off the expected text: JSON replies begin with a bracket or brace, error
    // texts with a letter.
    EXPECT_EQ(out.ok, c.reply[0] == '[' || c.reply[0] == '{') << c.command;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, UnreadableRowTest, ::testing::ValuesIn(kUnreadableRows),
                         [](const ::testing::TestParamInfo<UnreadableRow>& info) { return info.param.name; });

}  // namespace
}  // namespace vorpin
