// print_label_protocol end to end on the private scheduler, through
// vorpin-invoke: each label language's job reaches the capture listener
// exactly as the builder makes it, the driver road prints one document per
// copy, and two prints at once stay apart.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "cups_test_support.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"
#include "printing/png/quarter_turn.h"
#include "app/linux_platform.h"
#include "printing/protocol/label_jobs.h"

namespace vorpin {
namespace {

using testing::CupsHarnessTest;
using testing::invoke;
using testing::jobs_of;
using testing::run_program;

// A 480 x 320 picture (60 x 40 mm at 203 dpi): grey bands, a dark frame
// and a transparent corner, so every job carries ink and blank alike.
std::string label_picture_url() {
  // At 203 dpi, 60 mm is 479.5 dots and 40 mm is 319.7, which round to the 480 x 320 used here.
  Picture p;
  p.width = 480;
  p.height = 320;
  p.layout = PixelLayout::rgba;
  for (uint32_t y = 0; y < p.height; ++y) {
    for (uint32_t x = 0; x < p.width; ++x) {
      const bool frame = x < 8 || y < 8 || x >= p.width - 8 || y >= p.height - 8;
      // x / 40 is an integer division, so each band is 40 pixels wide. The last one, from x = 440,
      // has index 11 and grey 11 * 23 = 253, which still fits in a byte.
      const uint8_t grey = frame ? 0 : static_cast<uint8_t>((x / 40) * 23);
      // The clear corner is 79 x 59 pixels and cuts through the frame, so black pixels with zero
      // alpha are covered as well as grey ones.
      const uint8_t alpha = (x > 400 && y > 260) ? 0 : 255;
      p.samples.insert(p.samples.end(), {grey, grey, grey, alpha});
    }
  }
  auto png = encode_png(p);
  // A fatal ASSERT needs a function that returns void, so this check can only record the failure.
  EXPECT_TRUE(png.ok());
  return png_data_url(png.value());
}

// The two offsets differ, as do the width and height, so a job that swapped either pair would not
// match the expected bytes. Tests overwrite single fields of the returned object for their own
// case.
json payload(const std::string& printer, const std::string& protocol, int copies) {
  return json{{"printerName", printer}, {"imageData", label_picture_url()}, {"width", 60}, {"height", 40},
              {"offsetX", 2},           {"offsetY", 1},                   {"copies", copies}, {"dpi", 203},
              {"protocol", protocol},   {"rotate90", nullptr},            {"printDepth", 15}};
}

std::string call_args(const json& p) { return json{{"payload", p}}.dump(); }

using CupsProtocolTest = CupsHarnessTest;

// The type of build is taken from build_zpl, so each builder in the list must have that same
// signature. turned is sent as rotate90 and also picks the geometry the expected job is built
// with.
struct LanguageCase {
  const char* protocol;
  decltype(&build_zpl) build;
  bool turned;
};

class CupsLanguageRoad : public CupsProtocolTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CupsLanguageRoad, JobArrivesAsTheBuilderMadeIt) {
  const LanguageCase& c = GetParam();
  json p = payload(raw_queue(), c.protocol, 2);
  p["rotate90"] = c.turned;

  // The job the builder makes of the same picture and geometry.
  auto picture = decode_image_data(p["imageData"].get<std::string>());
  ASSERT_TRUE(picture.ok());
  const Picture turned = c.turned ? turn_quarter_clockwise(picture.value()) : picture.value();
  // Turning the label swaps its sides and its offsets: 60 x 40 at (2, 1) becomes 40 x 60 at (1,
  // 2), with the picture now 320 x 480. The final 2 is the copy count, which the builder writes
  // into the job.
  auto expected = c.turned ? c.build({turned, 40, 60, 1, 2, 203, 15, 2}) : c.build({turned, 60, 40, 2, 1, 203, 15, 2});
  ASSERT_TRUE(expected.ok());

  // The capture files and the last job id are read before the print, because what is new
  // afterwards is told by comparison with them.
  const auto before = testing::capture_files(raw_capture());
  const int last = last_job_id(raw_queue());
  const auto r = invoke("print_label_protocol", call_args(p));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "null");

  const auto captured = wait_captures(raw_capture(), before, 1);
  ASSERT_EQ(captured.size(), 1u);
  // The string is built from the iterator range, so zero bytes in the job do not cut the
  // comparison short.
  EXPECT_EQ(captured[0], std::string(expected.value().begin(), expected.value().end()));
  ASSERT_TRUE(wait_jobs_done(raw_queue()));
  const auto jobs = jobs_after(raw_queue(), last);
  ASSERT_EQ(jobs.size(), 1u) << "copies travel inside the one job";
  EXPECT_EQ(jobs[0].title, "Label Designer Print");

  const auto options = user_options(raw_queue());
  // The print also leaves the paper and orientation in the user's options for this queue. In IPP,
  // 3 is portrait and 4 is landscape, so 40 x 60 expects 3 and 60 x 40 expects 4.
  EXPECT_EQ(options.at("media"), c.turned ? "Custom.40x60mm" : "Custom.60x40mm");
  EXPECT_EQ(options.at("orientation-requested"), c.turned ? "3" : "4");
}

INSTANTIATE_TEST_SUITE_P(Languages, CupsLanguageRoad,
                         ::testing::Values(LanguageCase{"ZPL", build_zpl, false}, LanguageCase{"EPL", build_epl, false},
                                           LanguageCase{"CPCL", build_cpcl, false},
                                           LanguageCase{"TSPL", build_tspl, false},
                                           LanguageCase{"tspl", build_tspl, true}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                           // Names may hold only letters, digits and underscores and must be
                           // unique, which gives ZPL or tspl_turned here. The lower-case entry
                           // also shows that the protocol is matched whatever its case.
                           return std::string(info.param.protocol) + (info.param.turned ? "_turned" : "");
                         });

TEST_F(CupsProtocolTest, UnknownAndBlankQueues) {
  struct Case {
    std::string printer, protocol, text;
  };
  // The wording depends on the road: a label language quotes the queue name, the driver road does
  // not, and the driver road has a message of its own for a name of spaces.
  const Case cases[] = {
      {"NoSuchPrinter", "zpl", "Failed to open printer 'NoSuchPrinter': no such print queue"},
      {"", "EPL", "Failed to open printer '': no such print queue"},
      {"NoSuchPrinter", "windows_printing", "Failed to open printer: no such print queue"},
      {"  ", "windows_printing", "Printer name is empty"},
  };
  for (const Case& c : cases) {
    const auto r = invoke("print_label_protocol", call_args(payload(c.printer, c.protocol, 1)));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.text);
  }
}

TEST_F(CupsProtocolTest, DriverRoadPrintsOneDocumentPerCopy) {
  const int last = last_job_id(label_queue());
  json p = payload(label_queue(), "windows_printing", 3);
  p["offsetX"] = 0;
  p["offsetY"] = 0;
  const auto r = invoke("print_label_protocol", call_args(p));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "null");
  // The states and spooled documents below are read only once the queue has finished, or a job
  // could still be seen in progress.
  ASSERT_TRUE(wait_jobs_done(label_queue()));

  const auto jobs = jobs_after(label_queue(), last);
  ASSERT_EQ(jobs.size(), 3u);
  for (const auto& job : jobs) {
    EXPECT_EQ(job.title, "Address Label Print");
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
    const auto pdf = spooled_document(job.id);
    const auto info = run_program({"pdfinfo", pdf.string()}).out;
    // 60 mm is 60 / 25.4 * 72 = 170.079 points and 40 mm is 113.386, so the page is exactly the
    // label.
    EXPECT_NE(info.find("Page size:       170.079 x 113.386 pts"), std::string::npos) << info;
    const auto images = run_program({"pdfimages", "-list", pdf.string()}).out;
    // One image, 480 x 320 at the queue's 203 dpi.
    EXPECT_TRUE(std::regex_search(images, std::regex(R"(\n\s+1\s+0\s+image\s+480\s+320\s.*\s203\s+203\s)")))
        << images;
    // pdfimages lists a soft mask as a row of its own, so three lines also show that the clear
    // corner did not become a separate mask.
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;  // header, rule, one row
  }
  EXPECT_EQ(user_options(label_queue()).at("media"), "Custom.60x40mm");
  EXPECT_EQ(user_options(label_queue()).at("orientation-requested"), "3");
}

TEST_F(CupsProtocolTest, BrokenPictureLeavesNoJob) {
  // Both ids are taken before the first attempt and compared after the second, so a job left on
  // either queue by either road would show.
  const int last_raw = last_job_id(raw_queue());
  const int last_label = last_job_id(label_queue());
  json p = payload(raw_queue(), "zpl", 1);
  p["imageData"] = "data:image/png;base64,AAAA";
  auto r = invoke("print_label_protocol", call_args(p));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.starts_with("Image Load Error: ")) << r.out;
  p["printerName"] = label_queue();
  p["protocol"] = "windows_printing";
  r = invoke("print_label_protocol", call_args(p));
  EXPECT_TRUE(r.out.starts_with("Image Load Error: ")) << r.out;
  EXPECT_EQ(last_job_id(raw_queue()), last_raw);
  EXPECT_EQ(last_job_id(label_queue()), last_label);
}

// Two print commands at once in one process, to two queues with different
// papers: both jobs arrive whole and lpoptions keeps both defaults.
TEST_F(CupsProtocolTest, TwoPrintsAtOnce) {
  LinuxPlatform platform;
  testing::Harness harness(platform.services());
  json zpl = payload(raw_queue(), "ZPL", 1);
  json tspl = payload(label_queue(), "TSPL", 1);
  // The second label is taller than wide and differs from the first in both sides, so a paper
  // stored for the wrong queue cannot pass the checks at the end.
  tspl["width"] = 50;
  tspl["height"] = 70;
  auto picture = decode_image_data(zpl["imageData"].get<std::string>());
  ASSERT_TRUE(picture.ok());
  const auto zpl_job = build_zpl({picture.value(), 60, 40, 2, 1, 203, 15, 1});
  // The same 480 x 320 picture goes on a 50 mm label, about 400 dots wide. Expected and printed
  // jobs both come from build_tspl, so the test does not depend on how it treats the excess.
  const auto tspl_job = build_tspl({picture.value(), 50, 70, 2, 1, 203, 15, 1});
  ASSERT_TRUE(zpl_job.ok() && tspl_job.ok());

  const auto raw_before = testing::capture_files(raw_capture());
  const auto label_before = testing::capture_files(label_capture());
  testing::CallOutcome a, b;
  // Each thread writes only its own outcome, and both are read after the joins, so they need no
  // lock. The harness itself is shared by the two calls.
  std::thread ta([&] { a = harness.call_json("print_label_protocol", call_args(zpl)); });
  std::thread tb([&] { b = harness.call_json("print_label_protocol", call_args(tspl)); });
  ta.join();
  tb.join();
  ASSERT_TRUE(a.ok) << a.text;
  ASSERT_TRUE(b.ok) << b.text;

  const auto raw = wait_captures(raw_capture(), raw_before, 1);
  const auto label = wait_captures(label_capture(), label_before, 1);
  ASSERT_EQ(raw.size(), 1u);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(raw[0], std::string(zpl_job.value().begin(), zpl_job.value().end()));
  EXPECT_EQ(label[0], std::string(tspl_job.value().begin(), tspl_job.value().end()));
  EXPECT_EQ(user_options(raw_queue()).at("media"), "Custom.60x40mm");
  EXPECT_EQ(user_options(label_queue()).at("media"), "Custom.50x70mm");
  EXPECT_EQ(user_options(label_queue()).at("orientation-requested"), "3");
}

}  // namespace
}  // namespace vorpin
