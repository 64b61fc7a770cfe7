// Driverless printers that CUPS found by DNS-SD, whose queues' devices are
// dnssd:// addresses (run by dnssd_run.sh, beside a DNS-SD responder of the
// test's own that publishes lprint's printers): a raw ZPL job is sent to the
// printer the address resolves to and reaches its device byte for byte; a
// queue whose service no one publishes is refused, naming the printer.
#include <gtest/gtest.h>

#include "cups_test_support.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"
#include "printing/protocol/label_jobs.h"

namespace vorpin {
namespace {

using testing::CupsHarnessTest;
using testing::invoke;

// A white 50 x 30 mm label at 203 dpi with a black 6 mm square 3 mm in from
// the top left.
Picture marked_label() {
  constexpr int kDpi = 203;
  auto dots = [](double mm) { return static_cast<uint32_t>(mm / 25.4 * kDpi + 0.5); };
  Picture p;
  p.width = dots(50);
  p.height = dots(30);
  p.layout = PixelLayout::grey;
  p.samples.assign(size_t{p.width} * p.height, 255);
  for (uint32_t y = dots(3); y < dots(9); ++y)
    for (uint32_t x = dots(3); x < dots(9); ++x) p.samples[size_t{y} * p.width + x] = 0;
  return p;
}

std::string zpl_call(const std::string& printer, const Picture& picture) {
  auto png = encode_png(picture);
  EXPECT_TRUE(png.ok());
  const json payload{{"printerName", printer}, {"imageData", png_data_url(png.value())},
                     {"width", 50},            {"height", 30},
                     {"offsetX", 2},           {"offsetY", 2},
                     {"copies", 2},            {"dpi", 203},
                     {"protocol", "ZPL"},      {"rotate90", false},
                     {"printDepth", 12}};
  return json{{"payload", payload}}.dump();
}

class CupsDnssdTest : public CupsHarnessTest {
 protected:
  void SetUp() override {
    CupsHarnessTest::SetUp();
    ASSERT_TRUE(env_.count("VORPIN_CUPS_DNSSD_QUEUE")) << "run by tests/cups_harness/dnssd_run.sh";
  }
};

TEST_F(CupsDnssdTest, RawZplReachesThePrinterFoundByDnssdByteForByte) {
  const std::filesystem::path capture = env_["VORPIN_CUPS_ZPL203_CAPTURE"];
  const Picture picture = marked_label();
  const auto expected = build_zpl({picture, 50, 30, 2, 2, 203, 12, 2});
  ASSERT_TRUE(expected.ok());
  const auto before = testing::capture_files(capture);
  const int last = last_job_id(env_["VORPIN_CUPS_DNSSD_QUEUE"]);
  const auto r = invoke("print_label_protocol", zpl_call(env_["VORPIN_CUPS_DNSSD_QUEUE"], picture));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "null");
  const auto captured = wait_captures(capture, before, 1);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0], std::string(expected.value().begin(), expected.value().end()));
  // Sent to the printer itself, not through the scheduler's queue.
  EXPECT_TRUE(jobs_after(env_["VORPIN_CUPS_DNSSD_QUEUE"], last).empty());
}

TEST_F(CupsDnssdTest, PrinterNoOnePublishesIsNamed) {
  const std::string queue = env_["VORPIN_CUPS_DNSSD_GONE_QUEUE"];
  const int last = last_job_id(queue);
  const auto r = invoke("print_label_protocol", zpl_call(queue, marked_label()));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Failed to start print job: cannot find the printer 'gone' of queue '" + queue +
                       "' on the network: no DNS-SD service answers to dnssd://gone._ipp._tcp.local/");
  EXPECT_TRUE(jobs_after(queue, last).empty());
}

}  // namespace
}  // namespace vorpin
