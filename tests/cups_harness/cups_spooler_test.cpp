// The CUPS spooler on the private scheduler: opening by name, the label's
// page setup and the queue's custom size range, the user's lpoptions, and
// RAW jobs that reach the capture listener byte for byte.
#include <gtest/gtest.h>

#include <cstdio>

#include <thread>

#include "cups_test_support.h"
#include "platform/cups/spooler_cups.h"
#include "printing/protocol/raw_job.h"

namespace vorpin {
namespace {

using testing::CupsHarnessTest;
using testing::jobs_of;
using testing::on_new_thread;
using testing::read_file;
using testing::run_program;

class CupsSpoolerTest : public CupsHarnessTest {
 protected:
  void SetUp() override {
    CupsHarnessTest::SetUp();
    spooler_ = std::make_unique<CupsSpooler>(FormRegistry(FormRegistry::default_path()));
  }

  // Highest job id the queue has seen so far.
  int last_job_id(const std::string& queue) {
    int id = 0;
    for (const auto& j : jobs_of(queue)) id = std::max(id, j.id);
    return id;
  }

  // Bytes 0..255 four times: every byte value, NULs included.
  static std::vector<uint8_t> binary_job() {
    std::vector<uint8_t> data;
    for (int i = 0; i < 1024; ++i) data.push_back(static_cast<uint8_t>(i));
    return data;
  }

  // Sends one job from a thread of its own (see on_new_thread).
  PrintOutcome send(const RawJob& job) {
    return on_new_thread([&] { return send_raw_job(*spooler_, job); });
  }

  std::unique_ptr<CupsSpooler> spooler_;
};

TEST_F(CupsSpoolerTest, UnknownOrBlankQueueIsNoSuchQueue) {
  for (const char* name : {"NoSuchPrinter", "", "vorpin-raw/instance", "../vorpin-raw"}) {
    auto queue = spooler_->open_queue(name);
    ASSERT_FALSE(queue) << name;
    EXPECT_EQ(queue.failure().kind, PrintFailureKind::kNoSuchQueue) << name;
    EXPECT_EQ(queue.failure().cause, "no such print queue") << name;
  }
  const std::vector<uint8_t> data{'x'};
  const PrintOutcome st = send(RawJob{"NoSuchPrinter", kRawJobDocumentName, data, {50, 30, false}});
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error(), "Failed to open printer 'NoSuchPrinter': no such print queue");
}

TEST_F(CupsSpoolerTest, RawJobArrivesWholeAndSetsTheUsersPaper) {
  const auto before = testing::capture_files(raw_capture());
  const int last = last_job_id(raw_queue());
  const std::vector<uint8_t> data = binary_job();

  const PrintOutcome st = send(RawJob{raw_queue(), kRawJobDocumentName, data, {60, 40, true}});
  ASSERT_TRUE(st.ok()) << st.error();

  const auto captured = wait_captures(raw_capture(), before, 1);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0], std::string(data.begin(), data.end()));
  ASSERT_TRUE(wait_jobs_done(raw_queue()));
  std::vector<testing::JobInfo> mine;
  for (const auto& j : jobs_of(raw_queue())) {
    if (j.id > last) mine.push_back(j);
  }
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].title, "Label Designer Print");
  EXPECT_EQ(mine[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(mine[0].state, IPP_JSTATE_COMPLETED);

  // The label's paper and orientation are now the user's defaults.
  const auto options = user_options(raw_queue());
  EXPECT_EQ(options.at("media"), "Custom.60x40mm");
  EXPECT_EQ(options.at("orientation-requested"), "4");
  // And the form is registered under its name.
  EXPECT_NE(read_file(client_dir() / "config/vorpin/paper-forms").find("AddressLabel_60x40mm 60000 40000"),
            std::string::npos);
}

TEST_F(CupsSpoolerTest, TheUsersOtherOptionsStay) {
  ASSERT_EQ(run_program({"lpoptions", "-p", raw_queue(), "-o", "job-priority=20", "-o", "media=na_letter_8.5x11in"})
                .exit_code,
            0);
  ASSERT_EQ(run_program({"lpoptions", "-p", label_queue(), "-o", "printer-resolution=300dpi"}).exit_code, 0);

  const std::vector<uint8_t> data{'^', 'X', 'A', '^', 'X', 'Z'};
  ASSERT_TRUE(send(RawJob{raw_queue(), kRawJobDocumentName, data, {50, 50, false}}).ok());

  const auto raw = user_options(raw_queue());
  EXPECT_EQ(raw.at("job-priority"), "20");
  EXPECT_EQ(raw.at("media"), "Custom.50x50mm");
  EXPECT_EQ(raw.at("orientation-requested"), "3");  // square: portrait
  EXPECT_EQ(user_options(label_queue()).at("printer-resolution"), "300dpi");
}

TEST_F(CupsSpoolerTest, QueueRefusingJobsLeavesNoJob) {
  ASSERT_EQ(run_program({"lpoptions", "-p", rejecting_queue(), "-o", "job-priority=30"}).exit_code, 0);
  const std::vector<uint8_t> data{'x'};
  const PrintOutcome st = send(RawJob{rejecting_queue(), kRawJobDocumentName, data, {50, 30, false}});
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error(), "Failed to start print job: the print scheduler answers: Destination \"vorpin-rejecting\" is not accepting jobs.");
  EXPECT_TRUE(jobs_of(rejecting_queue()).empty());
  EXPECT_EQ(user_options(rejecting_queue()).at("job-priority"), "30");
}

// A handle closed with its document half sent withdraws the job: nothing of
// it is printed.
// A job exists only once its whole document is in: one left open leaves
// nothing in the queue, not even an empty job.
TEST_F(CupsSpoolerTest, DocumentLeftOpenMakesNoJob) {
  const int last = last_job_id(raw_queue());
  const auto before = testing::capture_files(raw_capture());
  on_new_thread([&] {
    auto queue = spooler_->open_queue(raw_queue());
    EXPECT_TRUE(queue);
    if (!queue) return 0;
    auto job = queue.value()->start_raw_job(kRawJobDocumentName, "", PageSetup{});
    EXPECT_TRUE(job);
    if (!job) return 0;
    EXPECT_TRUE(job.value()->send(binary_job()).ok());
    return 0;
  });
  EXPECT_EQ(last_job_id(raw_queue()), last);
  EXPECT_EQ(testing::capture_files(raw_capture()), before);
}

TEST_F(CupsSpoolerTest, SizeOutsideTheDriversRangeIsRefusedBeforeAnyJob) {
  ASSERT_EQ(run_program({"lpoptions", "-p", label_queue(), "-o", "job-priority=40"}).exit_code, 0);
  const std::string lpoptions_before = read_file(lpoptions_file());
  const int last = last_job_id(label_queue());
  const std::vector<uint8_t> data{'x'};

  // The ZPL driver takes 12.7 to 203.2 mm across and 12.7 to 1270 mm down.
  for (const LabelForm form : {LabelForm{250, 30, true}, LabelForm{10, 30, false}, LabelForm{50, 1300, false}}) {
    const PrintOutcome st = send(RawJob{label_queue(), kRawJobDocumentName, data, form});
    ASSERT_FALSE(st.ok());
    // The queue's nearest sizes are named, then the label's.
    EXPECT_TRUE(st.error().starts_with("Driver rejected custom form: this printer takes ")) << st.error();
    char size[64];
    std::snprintf(size, sizeof size, "; %g x %g mm fits none of them", form.width_mm, form.height_mm);
    EXPECT_TRUE(st.error().ends_with(size)) << st.error();
  }
  EXPECT_EQ(last_job_id(label_queue()), last);
  EXPECT_EQ(read_file(lpoptions_file()), lpoptions_before);

  // The range's own edges are taken.
  ASSERT_TRUE(send(RawJob{label_queue(), kRawJobDocumentName, data, {203.2, 12.7, true}}).ok());
  EXPECT_EQ(user_options(label_queue()).at("media"), "Custom.203.2x12.7mm");
}

TEST_F(CupsSpoolerTest, UserPageSetupComesFromTheQueueAndTheUser) {
  // The label queue's page setup for this user; nullopt on failure.
  auto defaults = [&] {
    return on_new_thread([&]() -> std::optional<PageSetup> {
      auto queue = spooler_->open_queue(label_queue());
      if (!queue) return std::nullopt;
      auto setup = queue.value()->user_page_setup();
      if (!setup) return std::nullopt;
      return setup.value();
    });
  };
  auto config = defaults();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->dpi_x, 203);
  EXPECT_EQ(config->dpi_y, 203);
  EXPECT_EQ(config->paper_width_tenths, 1016);  // the driver's default 4 x 5 in label
  EXPECT_EQ(config->paper_length_tenths, 1270);
  EXPECT_FALSE(config->landscape);

  ASSERT_EQ(run_program({"lpoptions", "-p", label_queue(), "-o", "printer-resolution=300dpi", "-o",
                         "media=Custom.50x30mm", "-o", "orientation-requested=4"})
                .exit_code,
            0);
  config = defaults();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->dpi_x, 300);
  EXPECT_EQ(config->paper_width_tenths, 500);
  EXPECT_EQ(config->paper_length_tenths, 300);
  EXPECT_EQ(config->paper_name, "Custom.50x30mm");
  EXPECT_TRUE(config->landscape);

  // The queue's own resolution is not the user's.
  const auto resolution = on_new_thread([&]() -> std::optional<Resolution> {
    auto queue = spooler_->open_queue(label_queue());
    if (!queue) return std::nullopt;
    auto r = queue.value()->resolution();
    if (!r) return std::nullopt;
    return r.value();
  });
  ASSERT_TRUE(resolution);
  EXPECT_EQ(resolution->x, 203);
  EXPECT_EQ(resolution->y, 203);
}

// Two label prints at once, to two queues with different papers, a few
// rounds over: every job arrives whole and neither user default is lost.
TEST_F(CupsSpoolerTest, TwoPrintsAtOnceArriveWholeAndKeepLpoptionsWellFormed) {
  for (int round = 0; round < 4; ++round) {
    const auto raw_before = testing::capture_files(raw_capture());
    const auto label_before = testing::capture_files(label_capture());
    std::vector<uint8_t> a(70000), b(50000);
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i * 7 + round);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13 + round);
    const double w = 40 + round;
    PrintOutcome sa = printed(), sb = printed();
    std::thread ta([&] { sa = send(RawJob{raw_queue(), kRawJobDocumentName, a, {w, 30, true}}); });
    std::thread tb([&] { sb = send(RawJob{label_queue(), kRawJobDocumentName, b, {30, w, false}}); });
    ta.join();
    tb.join();
    ASSERT_TRUE(sa.ok()) << sa.error();
    ASSERT_TRUE(sb.ok()) << sb.error();

    const auto raw = wait_captures(raw_capture(), raw_before, 1);
    const auto label = wait_captures(label_capture(), label_before, 1);
    ASSERT_EQ(raw.size(), 1u);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(raw[0], std::string(a.begin(), a.end()));
    EXPECT_EQ(label[0], std::string(b.begin(), b.end()));

    const std::string size = std::to_string(40 + round);
    EXPECT_EQ(user_options(raw_queue()).at("media"), "Custom." + size + "x30mm");
    EXPECT_EQ(user_options(label_queue()).at("media"), "Custom.30x" + size + "mm");
    // Every line is a destination line of its own.
    std::istringstream lines(read_file(lpoptions_file()));
    std::string line;
    int dests = 0;
    while (std::getline(lines, line)) {
      EXPECT_TRUE(line.starts_with("Dest ") || line.starts_with("Default ")) << line;
      dests += line.starts_with("Dest ") || line.starts_with("Default ");
    }
    EXPECT_EQ(dests, 2);
  }
}

}  // namespace
}  // namespace vorpin
