// The RAW label job through a recording spooler: every failure's text and
// the calls made, clean-up included, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_spooler.h"
#include "printing/protocol/raw_job.h"

namespace vorpin {
namespace {

using testing::FakeSpooler;
using Calls = std::vector<std::string>;
using Faults = std::map<std::string, FakeSpooler::Fault, std::less<>>;

const Calls kFormSteps = {"open_queue", "add_paper_form", "user_page_setup", "check_page_setup",
                          "save_user_default"};

// The form steps followed by the given calls.
Calls after_form(const Calls& rest) {
  Calls all = kFormSteps;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

const Calls kSent = after_form({"start_raw_job", "send", "finish_raw_job", "close_queue"});

FakeSpooler::Fault fails(PrintFailureKind kind, const std::string& cause = "", int ipp_status = 0) {
  return FakeSpooler::Fault{{kind, cause, ipp_status}};
}

struct RawCase {
  const char* name;
  Faults failures;
  std::optional<size_t> short_send;
  const char* text;  // nullptr: success
  Calls calls;
};

class RawJobFailures : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawJobFailures, TextAndCleanUp) {
  const RawCase& c = GetParam();
  FakeSpooler spooler;
  spooler.failures = c.failures;
  spooler.short_send = c.short_send;
  const std::vector<uint8_t> data(1200, 0x5A);
  const RawJob job{"Label", kRawJobDocumentName, data, LabelForm{50, 30, false}};

  const PrintOutcome st = send_raw_job(spooler, job);
  if (c.text) {
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), c.text);
  } else {
    EXPECT_TRUE(st.ok()) << st.error();
  }
  EXPECT_EQ(spooler.calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawJobFailures,
    ::testing::Values(
        RawCase{"success", {}, {}, nullptr, kSent},
        RawCase{"open", {{"open_queue", fails(PrintFailureKind::kNoSuchQueue)}}, {},
                "Failed to open printer 'Label': no such print queue", {"open_queue"}},
        RawCase{"open_with_cause", {{"open_queue", fails(PrintFailureKind::kUnreachable, "cannot reach it")}}, {},
                "Failed to open printer 'Label': cannot reach it", {"open_queue"}},
        RawCase{"queue_setup", {{"user_page_setup", fails(PrintFailureKind::kUnreachable)}}, {},
                "Failed to read the printer's settings: cannot reach the print scheduler", {"open_queue", "add_paper_form", "user_page_setup", "close_queue"}},
        RawCase{"paper_refused",
                {{"check_page_setup", fails(PrintFailureKind::kUnsupported,
                                            "this printer takes 57.15 x 31.75 mm labels; 120 x 40 mm fits none of them")}},
                {},
                "Driver rejected custom form: this printer takes 57.15 x 31.75 mm labels; 120 x 40 mm fits none of them",
                {"open_queue", "add_paper_form", "user_page_setup", "check_page_setup", "close_queue"}},
        RawCase{"start_job", {{"start_raw_job", fails(PrintFailureKind::kDenied)}}, {},
                "Failed to start print job: access denied", after_form({"start_raw_job", "close_queue"})},
        RawCase{"start_job_refused", {{"start_raw_job", fails(PrintFailureKind::kRefused, "", 0x506)}}, {},
                "Failed to start print job: the print scheduler refused the request", after_form({"start_raw_job", "close_queue"})},
        RawCase{"send", {{"send", fails(PrintFailureKind::kUnreachable)}}, {},
                "Failed to write to printer: cannot reach the print scheduler", kSent},
        RawCase{"short_send", {}, 1000u, "Incomplete data write: Expected 1200 bytes, actually wrote 1000 bytes",
                kSent},
        // A short send is reported even when the job also failed to finish.
        RawCase{"short_send_and_finish", {{"finish_raw_job", fails(PrintFailureKind::kJobEnded)}}, 1000u,
                "Incomplete data write: Expected 1200 bytes, actually wrote 1000 bytes", kSent},
        RawCase{"finish", {{"finish_raw_job", fails(PrintFailureKind::kJobEnded)}}, {},
                "Failed to end print job: the job was canceled", kSent},
        RawCase{"finish_with_cause",
                {{"finish_raw_job", fails(PrintFailureKind::kJobEnded, "the job was aborted: out of labels")}}, {},
                "Failed to end print job: the job was aborted: out of labels", kSent},
        // Refusals that stop nothing.
        RawCase{"form_refused", {{"add_paper_form", fails(PrintFailureKind::kDenied)}}, {}, nullptr, kSent},
        RawCase{"user_default_refused", {{"save_user_default", fails(PrintFailureKind::kDenied)}}, {}, nullptr,
                kSent}),
    [](const ::testing::TestParamInfo<RawCase>& info) { return std::string(info.param.name); });

TEST(RawJob, UnknownPrinterNamesItExactly) {
  FakeSpooler spooler;
  const std::vector<uint8_t> data{1, 2, 3};
  for (const char* name : {"NoSuchPrinter", "", " Label"}) {
    const PrintOutcome st = send_raw_job(spooler, RawJob{name, kRawJobDocumentName, data, LabelForm{50, 30, false}});
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), "Failed to open printer '" + std::string(name) + "': no such print queue");
    EXPECT_TRUE(spooler.raw_jobs.empty());
  }
}

TEST(RawJob, SendsTheBytesWholeUnderTheLabelPageSetup) {
  FakeSpooler spooler;
  std::vector<uint8_t> data;
  for (int i = 0; i < 512; ++i) data.push_back(static_cast<uint8_t>(i));  // binary, NULs included
  RawJob job{"Label", kRawJobDocumentName, data, LabelForm{100, 50, true}};
  job.language = "zpl";
  ASSERT_TRUE(send_raw_job(spooler, job).ok());

  ASSERT_EQ(spooler.raw_jobs.size(), 1u);
  const auto& sent = spooler.raw_jobs[0];
  EXPECT_EQ(sent.bytes, data);
  EXPECT_EQ(sent.title, "Label Designer Print");
  EXPECT_EQ(sent.language, "zpl");
  // The job's setup and the user's default are both the label's page setup.
  ASSERT_EQ(spooler.user_defaults.size(), 1u);
  EXPECT_TRUE(sent.setup.landscape);
  EXPECT_EQ(sent.setup.paper_width_tenths, 1000);
  EXPECT_EQ(sent.setup.paper_length_tenths, 500);
  EXPECT_EQ(spooler.user_defaults[0].paper_name, "AddressLabel_100x50mm");
}

// A job the spooler took but keeps waiting: a success whose reply the page
// tells as a warning, worded with the queue's name and the scheduler's reason.
TEST(RawJobWaits, ReplyOfEachWait) {
  struct Case {
    JobWait wait;
    const char* reply;
  };
  const Case cases[] = {
      {{JobWaitKind::kNone, ""}, "null"},
      {{JobWaitKind::kQueuePaused, ""},
       R"({"waiting":"The print queue 'Label' is paused: the label prints when the queue is resumed"})"},
      {{JobWaitKind::kQueueStopped, "Printer jammed"},
       R"({"waiting":"The print queue 'Label' is stopped (Printer jammed): the label prints when the queue is resumed"})"},
      {{JobWaitKind::kPrinterNotReached, "Unable to locate printer \"p.invalid\"."},
       R"({"waiting":"The label waits in the print queue 'Label' until the printer can be reached: Unable to locate printer \"p.invalid\"."})"},
      // The copies of a driver print, one job each, counted.
      {{JobWaitKind::kQueuePaused, "", 3},
       R"({"waiting":"The print queue 'Label' is paused: the 3 copies of the label print when the queue is resumed"})"},
      {{JobWaitKind::kPrinterNotReached, "The printer is unreachable at this time.", 2},
       R"({"waiting":"2 copies of the label wait in the print queue 'Label' until the printer can be reached: The printer is unreachable at this time."})"},
  };
  const std::vector<uint8_t> data(16, 0x5A);
  for (const Case& c : cases) {
    FakeSpooler spooler;
    spooler.job_wait = c.wait;
    const PrintOutcome sent = send_raw_job(spooler, RawJob{"Label", kRawJobDocumentName, data, LabelForm{50, 30, false}});
    ASSERT_TRUE(sent.ok()) << sent.error();
    auto reply = print_command_reply(sent);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.value().dump(), c.reply);
  }
  EXPECT_EQ(print_command_reply(Error{"Failed"}).error(), "Failed");
}

}  // namespace
}  // namespace vorpin
