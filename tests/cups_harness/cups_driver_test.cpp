// The driver road on the private scheduler, through vorpin-invoke: the PDF
// the label-driver queue receives has the label's page size and one image
// at the queue's resolution.
#include <gtest/gtest.h>

#include <regex>

#include "cups_test_support.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"

namespace vorpin {
namespace {

using testing::CupsHarnessTest;
using testing::invoke;
using testing::jobs_of;
using testing::run_program;

// A picture of that many pixels, black and white squares.
std::string checker_url(uint32_t width, uint32_t height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.layout = PixelLayout::grey;
  for (uint32_t y = 0; y < height; ++y) {
    // Samples go in row by row, one byte a pixel. Squares are 16 pixels wide: (0,0) gives 0 and is
    // white, (16,0) gives 1 and is black, (16,16) gives 2 and is white again.
    for (uint32_t x = 0; x < width; ++x) p.samples.push_back(((x / 16 + y / 16) % 2) ? 0 : 255);
  }
  auto png = encode_png(p);
  EXPECT_TRUE(png.ok());
  return png_data_url(png.value());
}

// The page size pdfinfo reports, in points.
std::pair<double, double> pdf_page_size(const std::filesystem::path& pdf) {
  const auto r = run_program({"pdfinfo", pdf.string()});
  std::smatch m;
  static const std::regex size_line(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)");
  // The matches point into r.out, so the result has to outlive them. Without a size line the
  // answer is 0 x 0, which fails the callers' comparisons instead of throwing in stod.
  if (!std::regex_search(r.out, m, size_line)) return {0, 0};
  return {std::stod(m[1]), std::stod(m[2])};
}

// The images pdfimages lists: width, height, x-ppi, y-ppi.
std::vector<std::array<int, 4>> pdf_images(const std::filesystem::path& pdf) {
  const auto r = run_program({"pdfimages", "-list", pdf.string()});
  std::vector<std::array<int, 4>> images;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string page, num, type, color, comp, bpc, enc, interp, object, id, size, ratio;
    int w = 0, h = 0, xppi = 0, yppi = 0;
    // The fields are read in pdfimages' column order. Its heading and dashed lines drop out
    // because no number can be read where the width belongs, and the type check leaves out entries
    // such as soft masks.
    if (f >> page >> num >> type >> w >> h >> color >> comp >> bpc >> enc >> interp >> object >> id >> xppi >> yppi &&
        type == "image") {
      images.push_back({w, h, xppi, yppi});
    }
  }
  return images;
}

class CupsDriverTest : public CupsHarnessTest {
 protected:
  // `dpi` is the resolution the picture was rendered at, not the queue's. The offsets start at
  // zero; tests that need other values parse this text, change the keys and dump it again.
  std::string raw_image_args(const std::string& printer, const std::string& picture, double w, double h,
                             int dpi) {
    return json{{"printerName", printer}, {"imageBase64", picture}, {"labelWidthMm", w}, {"labelHeightMm", h},
                {"offsetXMm", 0},         {"offsetYMm", 0},         {"dpi", dpi}}
        .dump();
  }
};

TEST_F(CupsDriverTest, PdfHasTheLabelsPageAndOneImageAtTheQueuesResolution) {
  // Taken before printing, so that jobs_after() returns this test's job and none that earlier
  // tests left on the queue.
  const int last = last_job_id(label_queue());
  // Rendered at 300 dpi for a 50 x 30 mm label; the queue prints at 203.
  const auto r = invoke("print_raw_image", raw_image_args(label_queue(), checker_url(591, 354), 50, 30, 300));
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "null");
  // The job's state and its spooled document are looked at only once the queue has finished with
  // it.
  ASSERT_TRUE(wait_jobs_done(label_queue()));

  const auto jobs = jobs_after(label_queue(), last);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "Address Label Print");
  EXPECT_EQ(jobs[0].format, "application/pdf");
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);

  const auto pdf = spooled_document(jobs[0].id);
  const auto [w_pt, h_pt] = pdf_page_size(pdf);
  // PDF points are 1/72 inch: 50 mm is about 141.73 pt and 30 mm about 85.04 pt.
  EXPECT_NEAR(w_pt, 50 / 25.4 * 72, 0.01);
  EXPECT_NEAR(h_pt, 30 / 25.4 * 72, 0.01);
  // round(591 x 203 / 300) = 400, round(354 x 203 / 300) = 240.
  const auto images = pdf_images(pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0], (std::array<int, 4>{400, 240, 203, 203}));

  // The paper became the user's default, portrait.
  const auto options = user_options(label_queue());
  EXPECT_EQ(options.at("media"), "Custom.50x30mm");
  EXPECT_EQ(options.at("orientation-requested"), "3");
}

TEST_F(CupsDriverTest, UsersResolutionAndQuarterTurn) {
  // Saved as the user's option before printing; it has to win over the queue's own 203 dpi for the
  // picture to keep its pixels.
  ASSERT_EQ(run_program({"lpoptions", "-p", label_queue(), "-o", "printer-resolution=300dpi"}).exit_code, 0);
  const int last = last_job_id(label_queue());
  // A 60 x 40 label rendered at 300 dpi, turned: printed 40 x 60 at 300 dpi.
  json args = json::parse(raw_image_args(label_queue(), checker_url(709, 472), 60, 40, 300));
  args["rotate90"] = true;
  const auto r = invoke("print_raw_image_cross_platform", args.dump());
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(wait_jobs_done(label_queue()));

  const auto jobs = jobs_after(label_queue(), last);
  ASSERT_EQ(jobs.size(), 1u);
  const auto pdf = spooled_document(jobs[0].id);
  const auto [w_pt, h_pt] = pdf_page_size(pdf);
  EXPECT_NEAR(w_pt, 40 / 25.4 * 72, 0.01);
  EXPECT_NEAR(h_pt, 60 / 25.4 * 72, 0.01);
  const auto images = pdf_images(pdf);
  ASSERT_EQ(images.size(), 1u);
  // 60 x 40 mm at 300 dpi is 709 x 472 pixels. The turn swaps the sides, and as the print
  // resolution equals the rendered one nothing is scaled.
  EXPECT_EQ(images[0], (std::array<int, 4>{472, 709, 300, 300}));
  // Printing must leave the resolution the user chose in place.
  EXPECT_EQ(user_options(label_queue()).at("printer-resolution"), "300dpi");
}

TEST_F(CupsDriverTest, PictureMovedPastThePageEdgeIsCut) {
  const int last = last_job_id(label_queue());
  // 480 x 320 fills the 60 x 40 mm page at 203 dpi; moved 2 mm right and
  // 1 mm down (16 and 8 dots), what lies past the edge is not printed.
  json args = json::parse(raw_image_args(label_queue(), checker_url(480, 320), 60, 40, 203));
  // These replace the zero offsets that raw_image_args() wrote.
  args["offsetXMm"] = 2;
  args["offsetYMm"] = 1;
  const auto r = invoke("print_raw_image", args.dump());
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(wait_jobs_done(label_queue()));
  const auto jobs = jobs_after(label_queue(), last);
  ASSERT_EQ(jobs.size(), 1u);
  const auto images = pdf_images(spooled_document(jobs[0].id));
  ASSERT_EQ(images.size(), 1u);
  // The image is cropped, not shrunk: 480 - 16 = 464 and 320 - 8 = 312 dots, still at 203 dpi.
  EXPECT_EQ(images[0], (std::array<int, 4>{464, 312, 203, 203}));
}

TEST_F(CupsDriverTest, RefusalsLeaveNoJob) {
  // The newest job ids before any refusal; finding them unchanged at the end shows that no row
  // queued a job on these two queues.
  const int last_label = last_job_id(label_queue());
  const int last_raw = last_job_id(raw_queue());
  const std::string picture = checker_url(40, 20);
  struct Case {
    std::string printer, picture;
    double w, h;
    std::string text;
  };
  // Each row spoils one input. In the first, 250 mm is over the 203.2 mm width limit; 30 x 250
  // would be within the range, so the label is not turned to make it fit. A name of blanks counts
  // as empty, byte 33 is the first "!", and the last picture text has no comma to part a data
  // URL's header from its data.
  const Case cases[] = {
      {label_queue(), picture, 250, 30,
       "Driver rejected custom form: this printer takes 76.2 x 203.2 mm, 203.2 x 25.4 mm, 203.2 x 50.8 mm and "
       "209.9 x 25.4 mm labels or any size from 12.7 x 12.7 to 203.2 x 1270 mm; 250 x 30 mm fits none of them"},
      {"NoSuchPrinter", picture, 50, 30, "Failed to open printer: no such print queue"},
      {" \t ", picture, 50, 30, "Printer name is empty"},
      {label_queue(), "data:image/png;base64,!!!!", 50, 30, "Base64 Decode Error: Invalid byte 33, offset 0."},
      {label_queue(), "no comma here", 50, 30, "Invalid base64 image data"},
      {rejecting_queue(), picture, 50, 30, "Failed to start print job: the print scheduler answers: Destination \"vorpin-rejecting\" is not accepting jobs."},
      // A raw queue has no driver to report a resolution.
      {raw_queue(), picture, 50, 30, "Failed to get printer DPI"},
  };
  for (const Case& c : cases) {
    // The command fails with exit code 1 and its output is exactly the error text, with nothing
    // around it. The checks are EXPECTs so that every row runs even after one fails.
    const auto r = invoke("print_raw_image", raw_image_args(c.printer, c.picture, c.w, c.h, 203));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.text);
  }
  EXPECT_EQ(last_job_id(label_queue()), last_label);
  EXPECT_EQ(last_job_id(raw_queue()), last_raw);
  // This looks at the queue's whole list rather than at jobs after an earlier id, so it also
  // relies on no other test leaving a job there.
  EXPECT_TRUE(jobs_of(rejecting_queue()).empty());
}

}  // namespace
}  // namespace vorpin
