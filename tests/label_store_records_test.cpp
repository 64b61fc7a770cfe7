// The label commands' argument records read from their object and array
// forms, with the reader's texts for what they refuse.
#include <gtest/gtest.h>

#include "label_store/records.h"

namespace vorpin {
namespace {

struct RecordCase {
  const char* json_text;
  const char* refusal;  // nullptr: accepted
};

TEST(LabelRecords, ListLabelsArgs) {
  // The object form may leave out keyword and may carry unknown fields, while the array form goes
  // by position and needs exactly three elements. 9223372036854775808 is one above the largest
  // int64_t, so it is refused as a value, not as a type. 1e2 counts as floating point although it
  // is whole, and is reported as 100.0.
  const RecordCase cases[] = {
      {R"({"offset":0,"limit":16})", nullptr},
      {R"({"keyword":null,"offset":0,"limit":16})", nullptr},
      {R"({"keyword":"box","offset":-5,"limit":-1,"other":[]})", nullptr},
      {R"({"offset":0})", "missing field `limit`"},
      {R"([null,0,16])", nullptr},
      {R"(["box",0,16])", nullptr},
      {R"([null,0])", "invalid length 2, expected struct ListLabelsArgs with 3 elements"},
      // Two faults at once: the first element read is the one reported.
      {R"([0,16])", "invalid type: integer `0`, expected a string"},
      {R"([null,0,16,1])", "invalid length 4, expected fewer elements in array"},
      {R"({"keyword":5,"offset":0,"limit":16})", "invalid type: integer `5`, expected a string"},
      {R"({"offset":3.0,"limit":16})", "invalid type: floating point `3.0`, expected i64"},
      {R"({"offset":1e2,"limit":16})", "invalid type: floating point `100.0`, expected i64"},
      {R"({"offset":9223372036854775808,"limit":16})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"(true)", "invalid type: boolean `true`, expected struct ListLabelsArgs"},
  };
  for (const auto& c : cases) {
    auto read = read_list_labels_args(json::parse(c.json_text));
    if (c.refusal) {
      ASSERT_FALSE(read.ok()) << c.json_text;
      EXPECT_EQ(read.error(), c.refusal) << c.json_text;
    } else {
      EXPECT_TRUE(read.ok()) << c.json_text << ": " << read.error();
    }
  }
  const ListLabelsArgs a = read_list_labels_args(json::parse(R"(["box",-2,16])")).value();
  EXPECT_EQ(a.keyword, "box");
  EXPECT_EQ(a.offset, -2);
  EXPECT_EQ(a.limit, 16);
  // A JSON null leaves the keyword unset, not set to an empty string.
  EXPECT_FALSE(read_list_labels_args(json::parse(R"({"keyword":null,"offset":0,"limit":1})")).value().keyword);
}

TEST(LabelRecords, SaveAndUpdateArgs) {
  // The height is 2^53 + 1, which a double cannot hold; it lies halfway between two doubles and
  // rounds to the even one, 2^53. The extra id is ignored.
  const char* save = R"({"name":"n","description":"d","key":"ABCDEFGHIJ","width":50,"height":9007199254740993,)"
                     R"("shape_type":"circle","margin":0,"content":"{}","thumbnail":"","id":"ignored"})";
  const SaveLabelArgs s = read_save_label_args(json::parse(save)).value();
  EXPECT_EQ(s.width, 50.0);
  EXPECT_EQ(s.height, 9007199254740992.0);  // the nearest double
  EXPECT_EQ(s.shape_type, "circle");
  // Unlike the keyword of a listing, the description has no null form.
  EXPECT_EQ(read_save_label_args(json::parse(R"(["n",null,"ABCDEFGHIJ",1,1,"r",0,"c",""])")).error(),
            "invalid type: null, expected a string");

  // The key is passed over as an unknown field, so an update cannot carry a new one. An id of -1
  // is accepted here, because the reader checks the type and not whether such a row exists.
  const char* update = R"({"id":-1,"key":"CHANGEDKEY","name":"n","description":"","width":1.5,"height":2,)"
                       R"("shape_type":"r","margin":0.5,"content":"c","thumbnail":"t"})";
  const UpdateLabelArgs u = read_update_label_args(json::parse(update)).value();
  EXPECT_EQ(u.id, -1);
  EXPECT_EQ(u.margin, 0.5);
  // Whole numbers are fine for the sizes, but 3.0 is not accepted for the integer id.
  EXPECT_EQ(read_update_label_args(json::parse(R"([3.0,"n","d",1,1,"r",0,"c","t"])")).error(),
            "invalid type: floating point `3.0`, expected i64");
  // Several fields are absent; the first one after id is reported.
  EXPECT_EQ(read_update_label_args(json::parse(R"({"id":1})")).error(), "missing field `name`");
}

}  // namespace
}  // namespace vorpin
