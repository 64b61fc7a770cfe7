// Driverless queues of a label printer application (lprint) on the private
// scheduler, through vorpin-invoke: a raw ZPL job reaches the printer's
// device byte for byte, a language the printer lists no format for is
// refused with that said, a job the printer aborts answers its reason, and
// the driver road's label lands where the picture put it.
#include <gtest/gtest.h>

#include <algorithm>

#include "cups_test_support.h"
#include "label_job_decoder.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"
#include "printing/protocol/label_jobs.h"

namespace vorpin {
namespace {

using testing::CupsHarnessTest;
using testing::invoke;

// A white label of that size at `dpi` with two black 6 mm squares, 3 mm in
// from the top-left and the bottom-right corner.
Picture marked_label(double width_mm, double height_mm, int dpi) {
  auto dots = [dpi](double mm) { return static_cast<uint32_t>(mm / 25.4 * dpi + 0.5); };
  Picture p;
  p.width = dots(width_mm);
  p.height = dots(height_mm);
  p.layout = PixelLayout::grey;
  p.samples.assign(size_t{p.width} * p.height, 255);
  for (const auto& [x0, y0] : {std::pair{3.0, 3.0}, std::pair{width_mm - 9, height_mm - 9}}) {
    for (uint32_t y = dots(y0); y < dots(y0 + 6); ++y)
      for (uint32_t x = dots(x0); x < dots(x0 + 6); ++x) p.samples[size_t{y} * p.width + x] = 0;
  }
  return p;
}

std::string data_url(const Picture& p) {
  auto png = encode_png(p);
  EXPECT_TRUE(png.ok());
  return png_data_url(png.value());
}

json payload(const std::string& printer, const std::string& protocol, const Picture& picture, double w, double h,
             int dpi, int copies) {
  return json{{"printerName", printer}, {"imageData", data_url(picture)}, {"width", w},     {"height", h},
              {"offsetX", 2},           {"offsetY", 2},                  {"copies", copies}, {"dpi", dpi},
              {"protocol", protocol},   {"rotate90", false},             {"printDepth", 12}};
}

std::string call_args(const json& p) { return json{{"payload", p}}.dump(); }

// The dots' bounding box within a window of the bitmap, in dots; empty
// (right < left) when no dot prints there.
struct Box {
  long left = 0, top = 0, right = -1, bottom = -1;
};

Box dark_box(const testing::DecodedJob& d, size_t x0, size_t y0, size_t x1, size_t y1) {
  Box b{static_cast<long>(x1), static_cast<long>(y1), -1, -1};
  for (size_t y = y0; y < std::min(y1, d.rows); ++y)
    for (size_t x = x0; x < std::min(x1, d.columns()); ++x) {
      if (!d.dot(x, y)) continue;
      b.left = std::min(b.left, static_cast<long>(x));
      b.top = std::min(b.top, static_cast<long>(y));
      b.right = std::max(b.right, static_cast<long>(x));
      b.bottom = std::max(b.bottom, static_cast<long>(y));
    }
  return b;
}

class CupsDriverlessTest : public CupsHarnessTest {
 protected:
  std::string zpl203_queue() { return env_["VORPIN_CUPS_ZPL203_QUEUE"]; }
  std::string zpl300_queue() { return env_["VORPIN_CUPS_ZPL300_QUEUE"]; }
  std::filesystem::path zpl203_capture() { return env_["VORPIN_CUPS_ZPL203_CAPTURE"]; }
  std::filesystem::path zpl300_capture() { return env_["VORPIN_CUPS_ZPL300_CAPTURE"]; }
  std::string ipp_raw_queue() { return env_["VORPIN_CUPS_IPP_RAW_QUEUE"]; }
};

TEST_F(CupsDriverlessTest, RawZplReachesThePrintersDeviceByteForByte) {
  struct Case {
    std::string queue;
    std::filesystem::path capture;
    int dpi;
  };
  for (const Case& c : {Case{zpl203_queue(), zpl203_capture(), 203}, Case{zpl300_queue(), zpl300_capture(), 300}}) {
    const Picture picture = marked_label(50, 30, c.dpi);
    const auto expected = build_zpl({picture, 50, 30, 2, 2, c.dpi, 12, 2});
    ASSERT_TRUE(expected.ok());
    const auto before = testing::capture_files(c.capture);
    const auto r = invoke("print_label_protocol", call_args(payload(c.queue, "ZPL", picture, 50, 30, c.dpi, 2)));
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "null");
    const auto captured = wait_captures(c.capture, before, 1);
    ASSERT_EQ(captured.size(), 1u) << c.queue;
    EXPECT_EQ(captured[0], std::string(expected.value().begin(), expected.value().end())) << c.queue;
  }
}

TEST_F(CupsDriverlessTest, LanguageThePrinterListsNoFormatForIsRefused) {
  const Picture picture = marked_label(50, 30, 203);
  const auto before = testing::capture_files(zpl203_capture());
  for (const char* language : {"EPL", "CPCL", "TSPL"}) {
    const auto r = invoke("print_label_protocol", call_args(payload(zpl203_queue(), language, picture, 50, 30, 203, 1)));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.starts_with("Failed to start print job: the printer of queue '" + zpl203_queue() +
                                  "' lists no format for " + std::string(language) + " jobs (it takes "))
        << r.out;
    EXPECT_NE(r.out.find("application/vnd.zebra-zpl"), std::string::npos) << r.out;
  }
  // Refused before any byte was sent.
  EXPECT_EQ(testing::capture_files(zpl203_capture()), before);
}

// A queue without a driver on the same printer sends the job as raw bytes,
// which the printer refuses: the scheduler reports the job canceled, and
// the print answers why.
TEST_F(CupsDriverlessTest, JobThePrinterAbortsAnswersItsReason) {
  const Picture picture = marked_label(50, 30, 203);
  const int last = last_job_id(ipp_raw_queue());
  const auto r = invoke("print_label_protocol", call_args(payload(ipp_raw_queue(), "ZPL", picture, 50, 30, 203, 1)));
  EXPECT_EQ(r.exit_code, 1);
  // The printer's own words follow.
  EXPECT_TRUE(r.out.starts_with("Failed to end print job: the job was canceled: ")) << r.out;
  EXPECT_GT(r.out.size(), std::string("Failed to end print job: the job was canceled: ").size() + 10) << r.out;
  const auto jobs = jobs_after(ipp_raw_queue(), last);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
}

// The driver road: the printer application makes ZPL of the page; both
// squares land within 1 mm of where the picture and the offsets put them,
// once per copy.
TEST_F(CupsDriverlessTest, DriverRoadPlacesTheLabelWithinAMillimetre) {
  struct Case {
    std::string queue;
    std::filesystem::path capture;
    int dpi;
    double w, h;
  };
  const Case cases[] = {
      {zpl203_queue(), zpl203_capture(), 203, 50, 30},
      {zpl300_queue(), zpl300_capture(), 300, 50, 30},
      {zpl203_queue(), zpl203_capture(), 203, 100, 150},
      {zpl300_queue(), zpl300_capture(), 300, 100, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue + " " + std::to_string(c.w) + " x " + std::to_string(c.h));
    const auto before = testing::capture_files(c.capture);
    const auto r = invoke("print_label_protocol", call_args(payload(c.queue, "windows_printing",
                                                                    marked_label(c.w, c.h, c.dpi), c.w, c.h, c.dpi, 2)));
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto captured = wait_captures(c.capture, before, 2);
    ASSERT_EQ(captured.size(), 2u);
    auto dots = [&](double mm) { return static_cast<long>(mm / 25.4 * c.dpi + 0.5); };
    const long tolerance = dots(1);
    for (const std::string& job : captured) {
      const auto d = testing::decode_downloaded_graphic(std::vector<uint8_t>(job.begin(), job.end()));
      ASSERT_EQ(d.error, "") << job.substr(0, 200);
      EXPECT_NE(std::find(d.lines.begin(), d.lines.end(), "^PQ1, 0, 0, N"), d.lines.end());
      const size_t mid_x = static_cast<size_t>(dots(c.w / 2)), mid_y = static_cast<size_t>(dots(c.h / 2));
      const Box a = dark_box(d, 0, 0, mid_x, mid_y);
      const Box b = dark_box(d, mid_x, mid_y, d.columns(), d.rows);
      // Picture place plus the 2 mm offsets; the squares are 6 mm.
      const long a_at = dots(5), bx_at = dots(c.w - 7), by_at = dots(c.h - 7);
      EXPECT_LE(std::abs(d.x + a.left - a_at), tolerance) << a.left;
      EXPECT_LE(std::abs(d.y + a.top - a_at), tolerance) << a.top;
      EXPECT_LE(std::abs(d.x + b.left - bx_at), tolerance) << b.left;
      EXPECT_LE(std::abs(d.y + b.top - by_at), tolerance) << b.top;
      EXPECT_LE(std::abs(b.right - b.left + 1 - dots(6)), tolerance) << "the square is scaled";
    }
  }
}

}  // namespace
}  // namespace vorpin
