// The dispatcher's matching, argument reading and reply convention.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>
#include <vector>
#include <limits>

#include "dispatch/dispatch.h"
#include "commands/json_args.h"
#include "test_support.h"

namespace vorpin {
namespace {

using testing::Harness;
using testing::TempDir;

// One row of the table: the JSON body sent to a command and the answer expected for it.
struct ArgCase {
  const char* command;
  const char* body;
  const char* reply;  // exact error text; nullptr: the body ran (no argument error)
};

// This is the inner record with all nine fields of save_label. It must be wrapped as {"args":...}
// before it is sent.
const char* kFullSave =
    R"({"name":"n","description":"d","key":"ABCDEFGHIJ","width":50,"height":30,)"
    R"("shape_type":"rectangle","margin":0,"content":"{}","thumbnail":""})";

// Whole numbers written as 5.0 or 1e3 are still refused as integers. 9223372036854775808 is one
// above the i64 maximum and is an invalid value, while 100000000000000000000 exceeds even the
// unsigned range, is parsed as floating point and is therefore an invalid type. In records, a
// value of the wrong type is reported before a missing field: {"width":"50"} lacks a name too, yet
// the error is about the width. Likewise an array of eight elements that starts with "1" fails on
// that element, not on its length.
const ArgCase kArgCases[] = {
    // Keyed lookup.
    {"get_label", "{}", "invalid args `id` for command `get_label`: command get_label missing required key id"},
    {"get_label", "[]", "invalid args `id` for command `get_label`: command get_label missing required key id"},
    {"get_label", "null", "invalid args `id` for command `get_label`: command get_label missing required key id"},
    {"get_label", R"({"ID":1})", "invalid args `id` for command `get_label`: command get_label missing required key id"},
    // 64-bit integers.
    {"get_label", R"({"id":5.5})",
     "invalid args `id` for command `get_label`: invalid type: floating point `5.5`, expected i64"},
    {"get_label", R"({"id":5.0})",
     "invalid args `id` for command `get_label`: invalid type: floating point `5.0`, expected i64"},
    {"get_label", R"({"id":1e3})",
     "invalid args `id` for command `get_label`: invalid type: floating point `1000.0`, expected i64"},
    {"get_label", R"({"id":"5"})",
     "invalid args `id` for command `get_label`: invalid type: string \"5\", expected i64"},
    {"get_label", R"({"id":null})", "invalid args `id` for command `get_label`: invalid type: null, expected i64"},
    {"get_label", R"({"id":true})",
     "invalid args `id` for command `get_label`: invalid type: boolean `true`, expected i64"},
    {"get_label", R"({"id":[1]})", "invalid args `id` for command `get_label`: invalid type: sequence, expected i64"},
    {"get_label", R"({"id":{}})", "invalid args `id` for command `get_label`: invalid type: map, expected i64"},
    {"get_label", R"({"id":5})", nullptr},
    {"get_label", R"({"id":-9223372036854775808})", nullptr},
    {"delete_label", R"({"id":9223372036854775807})", nullptr},
    {"delete_label", R"({"id":9223372036854775808})",
     "invalid args `id` for command `delete_label`: invalid value: integer `9223372036854775808`, expected i64"},
    {"delete_label", R"({"id":18446744073709551615})",
     "invalid args `id` for command `delete_label`: invalid value: integer `18446744073709551615`, expected i64"},
    {"delete_label", R"({"id":100000000000000000000})",
     "invalid args `id` for command `delete_label`: invalid type: floating point `100000000000000000000.0`, "
     "expected i64"},
    // Texts.
    {"get_label_by_key", R"({"key":7})",
     "invalid args `key` for command `get_label_by_key`: invalid type: integer `7`, expected a string"},
    {"open_website_url", R"({"url":null})",
     "invalid args `url` for command `open_website_url`: invalid type: null, expected a string"},
    // Records: object form.
    {"save_label", R"({"args":{"name":"n"}})",
     "invalid args `args` for command `save_label`: missing field `description`"},
    {"save_label",
     R"({"args":{"description":"d","key":"ABCDEFGHIJ","width":1,"height":1,"shape_type":"r","margin":0,"content":""}})",
     "invalid args `args` for command `save_label`: missing field `name`"},
    {"save_label",
     R"({"args":{"name":"n","description":"d","key":"ABCDEFGHIJ","width":1,"height":1,"shape_type":"r","margin":0,"content":""}})",
     "invalid args `args` for command `save_label`: missing field `thumbnail`"},
    {"save_label", R"({"args":{"width":"50","name":5}})",
     "invalid args `args` for command `save_label`: invalid type: integer `5`, expected a string"},
    {"save_label", R"({"args":{"width":"50"}})",
     "invalid args `args` for command `save_label`: invalid type: string \"50\", expected f64"},
    {"save_label", R"({"args":"x"})",
     "invalid args `args` for command `save_label`: invalid type: string \"x\", expected struct SaveLabelArgs"},
    {"save_label", R"({"args":null})",
     "invalid args `args` for command `save_label`: invalid type: null, expected struct SaveLabelArgs"},
    {"list_labels", R"({"args":{"offset":0,"limit":10}})", nullptr},
    {"list_labels", R"({"args":{"keyword":null,"offset":0,"limit":10}})", nullptr},
    {"list_labels", R"({"args":{"keyword":3,"offset":0,"limit":10}})",
     "invalid args `args` for command `list_labels`: invalid type: integer `3`, expected a string"},
    {"list_labels", R"({"args":{"offset":0.5,"limit":10}})",
     "invalid args `args` for command `list_labels`: invalid type: floating point `0.5`, expected i64"},
    // Records: array form.
    {"list_labels", R"({"args":[null,0,10]})", nullptr},
    {"list_labels", R"({"args":[null,0]})",
     "invalid args `args` for command `list_labels`: invalid length 2, expected struct ListLabelsArgs with 3 elements"},
    {"update_label", R"({"args":[1,"n","d",1,1,"r",0,"c"]})",
     "invalid args `args` for command `update_label`: invalid length 8, expected struct UpdateLabelArgs with 9 elements"},
    {"update_label", R"({"args":[1,"n","d",1,1,"r",0,"c","t","x"]})",
     "invalid args `args` for command `update_label`: invalid length 10, expected fewer elements in array"},
    {"update_label", R"({"args":["1","n","d",1,1,"r",0,"c"]})",
     "invalid args `args` for command `update_label`: invalid type: string \"1\", expected i64"},
    // Task commands read their own arguments.
    {"get_printer_dpi", "{}",
     "invalid args `printerName` for command `get_printer_dpi`: command get_printer_dpi missing required key "
     "printerName"},
    {"filter_printers", R"({"printerType":1})",
     "invalid args `printerType` for command `filter_printers`: invalid type: integer `1`, expected a string"},
    {"print_raw_image",
     R"({"printerName":"p","imageBase64":"x","labelWidthMm":1,"labelHeightMm":1,"offsetXMm":0,"offsetYMm":"0"})",
     "invalid args `offsetYMm` for command `print_raw_image`: invalid type: string \"0\", expected f64"},
    {"print_raw_image",
     R"({"printerName":"p","imageBase64":"x","labelWidthMm":1,"labelHeightMm":1,"offsetXMm":0,"offsetYMm":0,"dpi":5.5})",
     "invalid args `dpi` for command `print_raw_image`: invalid type: floating point `5.5`, expected i32"},
    {"print_raw_image",
     R"({"printerName":"p","imageBase64":"x","labelWidthMm":1,"labelHeightMm":1,"offsetXMm":0,"offsetYMm":0,"dpi":3000000000})",
     "invalid args `dpi` for command `print_raw_image`: invalid value: integer `3000000000`, expected i32"},
    {"print_raw_image", R"({"imageBase64":"x"})",
     "invalid args `printerName` for command `print_raw_image`: command print_raw_image missing required key "
     "printerName"},
    {"print_raw_image_cross_platform",
     R"({"printerName":"p","imageBase64":"x","labelWidthMm":1,"labelHeightMm":1,"offsetXMm":0,"offsetYMm":0,"rotate90":"yes"})",
     "invalid args `rotate90` for command `print_raw_image_cross_platform`: invalid type: string \"yes\", expected "
     "a boolean"},
    {"print_label_protocol", R"({"payload":[]})",
     "invalid args `payload` for command `print_label_protocol`: invalid length 0, expected struct "
     "ProtocolPrintPayload with 11 elements"},
    {"print_label_protocol", R"({"payload":{"printerName":"p"}})",
     "invalid args `payload` for command `print_label_protocol`: missing field `imageData`"},
    {"print_label_protocol", R"({"payload":{"copies":1.5}})",
     "invalid args `payload` for command `print_label_protocol`: invalid type: floating point `1.5`, expected i32"},
    {"print_label_protocol", R"({"payload":true})",
     "invalid args `payload` for command `print_label_protocol`: invalid type: boolean `true`, expected struct "
     "ProtocolPrintPayload"},
    {"set_complete", R"({"task":["frontend"]})",
     "invalid args `task` for command `set_complete`: invalid type: sequence, expected a string"},
};

// The rows share one temporary directory for the whole suite, while each row builds its own
// Harness.
class DispatchArgs : public ::testing::TestWithParam<ArgCase> {
 protected:
  // This runs once, before the first row. Rows without an argument error go on into the command's
  // body, so APPDATA has to point at the temporary directory before any of them starts.
  static void SetUpTestSuite() {
    data_dir_ = new TempDir();
    ::setenv("APPDATA", data_dir_->path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete data_dir_;
    data_dir_ = nullptr;
  }
  // The suite hooks are static, so what they share must be static as well. A pointer lets the
  // directory be created and removed by the hooks instead of during static construction and
  // destruction.
  static TempDir* data_dir_;
};
TempDir* DispatchArgs::data_dir_ = nullptr;

// Each row runs as a test of its own, so one wrong text does not hide the others.
TEST_P(DispatchArgs, ReplyText) {
  const ArgCase& c = GetParam();
  Harness h;
  auto out = h.call_json(c.command, c.body);
  // An argument error still counts as handled: the name matched a command, and it was the command
  // that refused the body. Without this check, an unknown name could pass the nullptr rows.
  ASSERT_TRUE(out.handled);
  if (c.reply == nullptr) {
    // The body may still fail for reasons of its own, for instance because no label has the id 5.
    // So the row excludes just the prefix that argument errors carry and does not ask for success.
    EXPECT_FALSE(out.text.starts_with("invalid args")) << out.text;
  } else {
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.reply);
  }
}

// GoogleTest finds this function through the namespace of ArgCase, so both must stay in the same
// one. It makes a failing row show its command and body instead of raw bytes.
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.command << " " << c.body; }

INSTANTIATE_TEST_SUITE_P(Table, DispatchArgs, ::testing::ValuesIn(kArgCases),
                         [](const ::testing::TestParamInfo<ArgCase>& info) {
                           // Many rows use the same command and test names must be unique, so the
                           // row's index is appended: the first row becomes "get_label_0". The
                           // commands consist of letters and underscores, which GoogleTest accepts
                           // in names.
                           return std::string(info.param.command) + "_" + std::to_string(info.index);
                         });

TEST(Dispatch, MembersARecordDoesNotDeclareAreIgnored) {
  TempDir dir;
  ::setenv("APPDATA", dir.path().c_str(), 1);
  json body = json::parse(std::string(R"({"args":)") + kFullSave + "}");
  // update_label reads an `id` as i64 and would refuse this text. save_label has no such field, so
  // the value must be skipped without a look at its type.
  body["args"]["id"] = "not a number";
  body["args"]["extra"] = json::array();
  Harness h;
  auto out = h.call("save_label", CallBody::from_json(body));
  // Whether the save itself succeeds is left open here; the test is about the arguments being
  // accepted.
  EXPECT_FALSE(out.text.starts_with("invalid args")) << out.text;
}

TEST(Dispatch, NamesMatchExactly) {
  Harness h;
  // The names differ from real ones by case, by a trailing space or by an extra last letter, or
  // are no command at all. Trimming, folding case or matching by prefix would let some of them
  // through.
  for (const char* name : {"Get_label", "get_label ", "GET_PLATFORM_INFO", "quit", "", "print_raw_image_cross_platformx"}) {
    EXPECT_FALSE(h.call_json(name, "{}").handled) << name;
  }
  // The counterpart with the exact name shows that the refusals above come from the names and not
  // from the harness or the empty body.
  EXPECT_TRUE(h.call_json("get_platform_info", "{}").handled);
}

TEST(Dispatch, BytesPayloadFailsEveryKeyedCommand) {
  Harness h;
  // The content of the bytes does not matter. A bytes payload has no keys, so looking up any
  // argument in it fails, with a message other than the one for a missing key.
  const CallBody bytes = CallBody::from_bytes({'a', 'b'});
  auto out = h.call("get_label", bytes);
  EXPECT_EQ(out.text,
            "invalid args `id` for command `get_label`: command get_label expected a value for key id but the IPC "
            "call used a bytes payload");
  // Also an optional key, and inside a task.
  out = h.call("list_labels", bytes);
  EXPECT_EQ(out.text,
            "invalid args `args` for command `list_labels`: command list_labels expected a value for key args but the "
            "IPC call used a bytes payload");
  out = h.call("filter_printers", bytes);
  EXPECT_TRUE(out.text.find("expected a value for key printerType but the IPC call used a bytes payload") !=
              std::string::npos);
  // A command without keyed arguments ignores its body.
  out = h.call("get_platform_info", bytes);
  EXPECT_TRUE(out.ok);
  // The reply is JSON text, so the platform name carries its own quotes. The expected value ties
  // this test to Linux.
  EXPECT_EQ(out.text, "\"linux\"");
}

// Every call gets exactly one answer: the first, or an error once the last
// copy of its reply function is gone unanswered, on whatever thread that is.
TEST(ReplyOnce, OneAnswerPerCall) {
  // Success flag and text show which answer arrived; the thread shows where the callback ran.
  struct Delivery {
    bool ok;
    std::string text;
    std::thread::id thread;
  };
  std::vector<Delivery> got;
  // The last part of the test delivers from a worker thread, so access to the list inside the
  // callback is locked. The checks read it without the lock, which holds because they run after
  // the join.
  std::mutex m;
  // Each call makes a new, independent reply function. They all record into the same list, so it
  // must be cleared between the parts.
  const auto make = [&] {
    return reply_once(
        [&](bool ok, std::string text) {
          std::lock_guard lock(m);
          got.push_back({ok, std::move(text), std::this_thread::get_id()});
        },
        "dropped");
  };

  {  // answered twice through two copies: the first answer holds
    ReplyFn a = make();
    ReplyFn b = a;
    // This answer uses up the call for all copies. The later one through `b` is ignored, and the
    // destruction of both copies adds no "dropped" error.
    a(true, "1");
    b(false, "\"late\"");
  }
  // The count is taken after the block has ended, so that an answer sent by the destructors would
  // be noticed too.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].ok);
  EXPECT_EQ(got[0].text, "1");

  got.clear();
  {  // dropped: the error comes when the last copy goes, not before
    // The inner copy dies at once while `a` is still alive, so nothing may be delivered yet. The
    // end of the outer block destroys the last copy and brings the error, with the plain text
    // turned into a quoted JSON string.
    ReplyFn a = make();
    { ReplyFn copy = a; }
    EXPECT_TRUE(got.empty());
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].ok);
  EXPECT_EQ(got[0].text, "\"dropped\"");

  got.clear();
  ReplyFn held = make();
  // Moving the function into the thread leaves the worker with the last copy. Clearing it there
  // triggers the error on the worker; the lambda must be mutable because it changes its own
  // capture.
  std::thread worker([r = std::move(held)]() mutable { r = nullptr; });
  // The id must be read before the join, since a joined thread object reports the empty id.
  const std::thread::id worker_id = worker.get_id();
  worker.join();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "\"dropped\"");
  EXPECT_EQ(got[0].thread, worker_id);
}

TEST(ReplyText, NumbersAndMemberOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Whole doubles keep a ".0", so 50 becomes "50.0" and stays recognisable as floating point. One
  // third is written with enough digits to be read back exactly, and NaN and the infinities become
  // null because JSON has no notation for them.
  const std::pair<double, const char*> numbers[] = {
      {50, "50.0"}, {100000, "100000.0"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1.0 / 3, "0.3333333333333333"},
      {nan, "null"}, {inf, "null"}, {-inf, "null"},
  };
  for (auto [value, text] : numbers) EXPECT_EQ(reply_text(ordered_json(value)), text) << value;

  // The ordered type keeps members as they were inserted. The keys z, a, m are out of alphabetical
  // order on purpose, since the plain json type would sort them and change the text.
  ordered_json record = ordered_json::object();
  record["z"] = 1;
  record["a"] = 2.0;
  record["m"] = nullptr;
  EXPECT_EQ(reply_text(record), R"({"z":1,"a":2.0,"m":null})");
  // The smallest 64-bit integer is computed as the negated maximum minus one because
  // 9223372036854775808 does not fit the type as a literal.
  EXPECT_EQ(reply_text(ordered_json(int64_t{-9223372036854775807 - 1})), "-9223372036854775808");
  // The error text becomes one JSON string. The expected value is a raw literal, so its \" and \n
  // are the escapes themselves, two characters each.
  EXPECT_EQ(error_reply_text("DB insert error: \"x\"\n"), R"("DB insert error: \"x\"\n")");
}

}  // namespace
}  // namespace vorpin
