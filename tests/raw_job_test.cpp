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

const Calls kFormSteps = {"OpenPrinter", "AddForm", "DocumentProperties(0)", "DocumentProperties(2)",
                          "DocumentProperties(10)", "SetPrinter(9)"};

// The form steps followed by the given calls.
Calls after_form(const Calls& rest) {
  Calls all = kFormSteps;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

struct RawCase {
  const char* name;
  std::map<std::string, uint32_t, std::less<>> failures;
  std::optional<uint32_t> short_write;
  const char* text;  // nullptr: success
  Calls calls;
};

class RawJobFailures : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawJobFailures, TextAndCleanUp) {
  const RawCase& c = GetParam();
  FakeSpooler spooler;
  spooler.failures = c.failures;
  spooler.short_write = c.short_write;
  const std::vector<uint8_t> data(1200, 0x5A);
  const RawJob job{"Label", kRawJobDocumentName, data, LabelForm{50, 30, false}};

  const Status st = send_raw_job(spooler, job);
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
        RawCase{"success", {}, {}, nullptr,
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        RawCase{"open", {{"OpenPrinter", 1801}}, {}, "Failed to open printer 'Label' (Error code: 0x709)",
                {"OpenPrinter"}},
        RawCase{"size_query", {{"DocumentProperties(0)", 13}}, {}, "Failed to query DEVMODE size",
                {"OpenPrinter", "AddForm", "DocumentProperties(0)", "ClosePrinter"}},
        RawCase{"default_config", {{"DocumentProperties(2)", 13}}, {}, "Failed to get default DEVMODE",
                {"OpenPrinter", "AddForm", "DocumentProperties(0)", "DocumentProperties(2)", "ClosePrinter"}},
        RawCase{"driver_rejects", {{"DocumentProperties(10)", 87}}, {}, "Driver rejected custom form in DEVMODE",
                {"OpenPrinter", "AddForm", "DocumentProperties(0)", "DocumentProperties(2)", "DocumentProperties(10)",
                 "ClosePrinter"}},
        RawCase{"start_doc", {{"StartDocPrinter", 5}}, {}, "Failed to start print job (Error code: 0x5)",
                after_form({"ResetPrinter", "StartDocPrinter", "ClosePrinter"})},
        RawCase{"start_page", {{"StartPagePrinter", 1722}}, {}, "Failed to start print page (Error code: 0x6BA)",
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "EndDocPrinter", "ClosePrinter"})},
        RawCase{"write", {{"WritePrinter", 0x506}}, {}, "Failed to write to printer (Error code: 0x506)",
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        RawCase{"short_write", {}, 1000u, "Incomplete data write: Expected 1200 bytes, actually wrote 1000 bytes",
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        // A short write is reported even when the page also failed to end.
        RawCase{"short_write_and_end_page", {{"EndPagePrinter", 31}}, 1000u,
                "Incomplete data write: Expected 1200 bytes, actually wrote 1000 bytes",
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        RawCase{"end_page", {{"EndPagePrinter", 31}}, {}, "Failed to end print page (Error code: 0x1F)",
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        RawCase{"end_doc", {{"EndDocPrinter", 0xABCDEF01}}, {}, "Failed to end print job (Error code: 0xABCDEF01)",
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        // Refusals that stop nothing.
        RawCase{"form_refused", {{"AddForm", 5}}, {}, nullptr,
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})},
        RawCase{"user_default_refused", {{"SetPrinter(9)", 5}, {"ResetPrinter", 5}}, {}, nullptr,
                after_form({"ResetPrinter", "StartDocPrinter", "StartPagePrinter", "WritePrinter", "EndPagePrinter",
                            "EndDocPrinter", "ClosePrinter"})}),
    [](const ::testing::TestParamInfo<RawCase>& info) { return std::string(info.param.name); });

TEST(RawJob, UnknownPrinterNamesItExactly) {
  FakeSpooler spooler;
  const std::vector<uint8_t> data{1, 2, 3};
  for (const char* name : {"NoSuchPrinter", "", " Label"}) {
    const Status st = send_raw_job(spooler, RawJob{name, kRawJobDocumentName, data, LabelForm{50, 30, false}});
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), "Failed to open printer '" + std::string(name) + "' (Error code: 0x709)");
  }
}

TEST(RawJob, SendsTheBytesWholeUnderTheLabelConfiguration) {
  FakeSpooler spooler;
  std::vector<uint8_t> data;
  for (int i = 0; i < 512; ++i) data.push_back(static_cast<uint8_t>(i));  // binary, NULs included
  ASSERT_TRUE(send_raw_job(spooler, RawJob{"Label", kRawJobDocumentName, data, LabelForm{100, 50, true}}).ok());

  EXPECT_EQ(spooler.written, data);
  ASSERT_EQ(spooler.documents.size(), 1u);
  EXPECT_EQ(spooler.documents[0].doc_name, "Label Designer Print");
  EXPECT_EQ(spooler.documents[0].datatype, "RAW");
  // The job's default and the user's default are both the label configuration.
  ASSERT_EQ(spooler.job_defaults.size(), 1u);
  ASSERT_EQ(spooler.user_defaults.size(), 1u);
  EXPECT_EQ(spooler.job_defaults[0].orientation, LabelConfig::kLandscape);
  EXPECT_EQ(spooler.job_defaults[0].paper_width, 1000);
  EXPECT_EQ(spooler.job_defaults[0].paper_length, 500);
  EXPECT_EQ(spooler.user_defaults[0].form_name, "AddressLabel_100x50mm");
}

}  // namespace
}  // namespace vorpin
