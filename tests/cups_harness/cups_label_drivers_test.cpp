// The driver road on Debian's own label printer drivers: print_label_protocol
// (windows_printing) through vorpin-invoke to queues of the DYMO LabelWriter
// 450 and 4XL, the Brother QL-570 and the P-touch PT-P700 tape printer,
// whose device bytes a capture listener keeps. Each stream is read back into dots (driver_stream_decoder.h) and
// set against what the same driver prints with `lp` of the label as it
// should land: a PDF of the paper's size with the picture at its place,
// drawn here with cairo. The label must land within 1 mm of that, and
// nothing of it may be lost but what the driver loses from `lp` too.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cups_test_support.h"
#include "driver_stream_decoder.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"

namespace vorpin {
namespace {

using testing::CupsHarnessTest;
using testing::DecodedStream;
using testing::PrintedPage;
using testing::run_program;

constexpr int kDpi = 300;        // the picture's resolution
constexpr double kOffsetMm = 2;  // both offsets

int dots(double mm, int dpi = kDpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

// The label picture as the page renders it at 300 dpi: white, a 3 mm frame
// at its edges (wider than any driver's margin, so a margin shows as a
// narrower frame, not as none) and a 6 mm square 6 mm from the top-left
// corner that shows which way up it lands.
Picture label_picture(double w_mm, double h_mm) {
  Picture p;
  p.width = static_cast<uint32_t>(dots(w_mm));
  p.height = static_cast<uint32_t>(dots(h_mm));
  p.layout = PixelLayout::grey;
  const int frame = dots(3), m0 = dots(6), m1 = dots(12);
  for (int y = 0; y < static_cast<int>(p.height); ++y) {
    for (int x = 0; x < static_cast<int>(p.width); ++x) {
      const bool edge = x < frame || y < frame || x >= static_cast<int>(p.width) - frame ||
                        y >= static_cast<int>(p.height) - frame;
      const bool marker = x >= m0 && x < m1 && y >= m0 && y < m1;
      p.samples.push_back(edge || marker ? 0 : 255);
    }
  }
  return p;
}

// A PDF of a `paper_w` x `paper_h` mm page with the picture drawn at
// `offset_mm` from its corner, turned a quarter clockwise when asked.
void write_picture_pdf(const std::filesystem::path& path, const Picture& picture, double paper_w, double paper_h,
                       double offset_mm, bool turned) {
  const double pt = 72.0 / 25.4;
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), paper_w * pt, paper_h * pt);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(picture.width),
                                                      static_cast<int>(picture.height));
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (uint32_t y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint32_t g = picture.samples[y * picture.width + x];
      row[x] = (g << 16) | (g << 8) | g;
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_t* cr = cairo_create(pdf);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, offset_mm * pt, offset_mm * pt);
  cairo_scale(cr, 72.0 / kDpi, 72.0 / kDpi);
  if (turned) {
    cairo_translate(cr, picture.height, 0);
    cairo_rotate(cr, M_PI / 2);
  }
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  cairo_surface_finish(pdf);
  cairo_surface_destroy(pdf);
}

// A PDF of the paper (the label turned a quarter clockwise when asked) with
// the picture moved by the offsets, as the label should land on it.
void write_reference_pdf(const std::filesystem::path& path, const Picture& picture, double w_mm, double h_mm,
                         bool turned) {
  write_picture_pdf(path, picture, turned ? h_mm : w_mm, turned ? w_mm : h_mm, kOffsetMm, turned);
}

// Inked dots within a square window, from a summed-area table.
class InkCounts {
 public:
  explicit InkCounts(const PrintedPage& p) : w_(p.width), h_(p.height), sums_((w_ + 1) * (h_ + 1), 0) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) at(x + 1, y + 1) = p.dot(x, y) + at(x, y + 1) + at(x + 1, y) - at(x, y);
  }
  // Inked dots within `r` of (x, y).
  long near(int x, int y, int r) const {
    const int x0 = std::clamp(x - r, 0, w_), x1 = std::clamp(x + r + 1, 0, w_);
    const int y0 = std::clamp(y - r, 0, h_), y1 = std::clamp(y + r + 1, 0, h_);
    return sums_[idx(x1, y1)] - sums_[idx(x0, y1)] - sums_[idx(x1, y0)] + sums_[idx(x0, y0)];
  }
  long total() const { return near(0, 0, std::max(w_, h_)); }

 private:
  size_t idx(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_ + 1) + static_cast<size_t>(x); }
  long& at(int x, int y) { return sums_[idx(x, y)]; }
  int w_, h_;
  std::vector<long> sums_;
};

// A printer family: how its stream reads back, and the resolution it
// prints at.
struct Family {
  DecodedStream (*decode)(const std::vector<uint8_t>&);
  int dpi;
  int near() const { return dots(1, dpi); }  // 1 mm in its dots
};
const Family kLabelWriterFamily{testing::decode_labelwriter, 300};
const Family kQlFamily{testing::decode_ql, 300};
const Family kPtouchFamily{testing::decode_ptouch, 180};

// The dots of `a` with no inked dot of `b` within `near` dots (b's rows
// shifted by the difference of the two pages' feeds).
long strays(const PrintedPage& a, const PrintedPage& b, int near) {
  const InkCounts near_b(b);
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.dot(x, y) && x < b.width && near_b.near(x, y + a.top - b.top, near) == 0) ++n;
  return n;
}

// The inked extent, mm from the page's top-left (its feed included).
struct Extent {
  double left = 0, top = 0, right = 0, bottom = 0;
};
Extent ink_extent(const PrintedPage& p, int dpi) {
  int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.dot(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  auto mm = [dpi](int d) { return d * 25.4 / dpi; };
  return {mm(x0), mm(y0 + p.top), mm(x1 + 1), mm(y1 + 1 + p.top)};
}

struct Queue {
  const char* key;  // VORPIN_CUPS_<key>_QUEUE / _CAPTURE
  const Family& family;
};

struct LabelCase {
  double w, h;
  bool turned;
  const char* refusal;  // nullptr: prints; else the end of the refusal
};

struct QueueCases {
  Queue queue;
  std::vector<LabelCase> cases;
};

// Where each head is wide enough: the 450 takes 56 mm, the 4XL 104 mm, the
// QL-570 the 62 mm tape. A paper wider than a driver's custom sizes is
// refused before any job.
const QueueCases kTable[] = {
    {{"LW450", kLabelWriterFamily},
     {{50, 30, false, nullptr},
      {50, 30, true, nullptr},
      {25, 25, false, nullptr},
      {25, 25, true, nullptr},
      {100, 150, false, "; 100 x 150 mm fits none of them"},
      {104, 159, false, "; 104 x 159 mm fits none of them"}}},
    {{"LW4XL", kLabelWriterFamily},
     {{50, 30, true, nullptr},
      {25, 25, false, nullptr},
      {100, 150, false, nullptr},
      {100, 150, true, "; 150 x 100 mm fits none of them"}}},
    {{"QL570", kQlFamily},
     {{50, 30, false, nullptr}, {50, 30, true, nullptr}, {25, 25, false, nullptr}, {25, 25, true, nullptr}}},
};

DecodedStream decode(const Family& f, const std::string& bytes) {
  return f.decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

class CupsLabelDriversTest : public CupsHarnessTest {
 protected:

  // One queue's cases, one after another; the queues run side by side.
  void run_queue(const QueueCases& qc, std::vector<std::string>& report) {
    const std::string key = qc.queue.key;
    const std::string queue = env_["VORPIN_CUPS_" + key + "_QUEUE"];
    const std::filesystem::path capture = env_["VORPIN_CUPS_" + key + "_CAPTURE"];
    ASSERT_FALSE(queue.empty()) << "no " << key << " queue in the harness";
    // A client side of the queue's own: the prints of the three queues
    // write their users' printer defaults at the same time.
    const testing::TempDir home;
    const testing::EnvChanges client{{"HOME", home.path().string()}, {"CUPS_SERVERROOT", home.path().string()}};

    for (const LabelCase& c : qc.cases) {
      const std::string name = key + " " + std::to_string(static_cast<int>(c.w)) + "x" +
                               std::to_string(static_cast<int>(c.h)) + (c.turned ? " turned" : "");
      SCOPED_TRACE(name);
      const Picture picture = label_picture(c.w, c.h);
      const auto png = encode_png(picture);
      ASSERT_TRUE(png.ok());
      const json payload{{"printerName", queue},        {"imageData", png_data_url(png.value())},
                         {"width", c.w},                {"height", c.h},
                         {"offsetX", kOffsetMm},        {"offsetY", kOffsetMm},
                         {"copies", 2},                 {"dpi", kDpi},
                         {"protocol", "windows_printing"}, {"rotate90", c.turned},
                         {"printDepth", nullptr}};
      const auto before = testing::capture_files(capture);
      const int last = last_job_id(queue);

      if (c.refusal) {
        const auto r = run_program({VORPIN_INVOKE, "print_label_protocol", json{{"payload", payload}}.dump()}, client);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.out.starts_with("Driver rejected custom form: this printer takes ")) << r.out;
        EXPECT_TRUE(r.out.ends_with(std::string(c.refusal) + "\n")) << r.out;
        EXPECT_EQ(last_job_id(queue), last);
        report.push_back(name + ": refused, " + r.out.substr(0, r.out.size() - 1));
        continue;
      }

      // The driver's own print of the label as it should land, then the program's.
      const std::filesystem::path pdf = home.path() / "reference.pdf";
      write_reference_pdf(pdf, picture, c.w, c.h, c.turned);
      char media[64];
      std::snprintf(media, sizeof media, "media=Custom.%gx%gmm", c.turned ? c.h : c.w, c.turned ? c.w : c.h);
      const auto lp = run_program({"lp", "-d", queue, "-o", media, pdf.string()}, client);
      ASSERT_EQ(lp.exit_code, 0) << lp.err;
      const auto r = run_program({VORPIN_INVOKE, "print_label_protocol", json{{"payload", payload}}.dump()}, client);
      ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_EQ(r.out, "null\n");

      const std::vector<std::string> streams = wait_captures(capture, before, 3);
      ASSERT_EQ(streams.size(), 3u) << "the reference and two copies";
      // The device's connection ends a little before the scheduler marks its job done.
      EXPECT_TRUE(wait_jobs_done(queue));
      const auto jobs = jobs_after(queue, last);
      EXPECT_EQ(jobs.size(), 3u);
      for (const auto& j : jobs) EXPECT_EQ(j.state, IPP_JSTATE_COMPLETED) << "job " << j.id;

      const DecodedStream reference = decode(qc.queue.family, streams[0]);
      ASSERT_EQ(reference.error, "");
      ASSERT_EQ(reference.pages.size(), 1u);
      const PrintedPage& want = reference.pages[0];
      ASSERT_GT(InkCounts(want).total(), 1000);
      for (size_t copy = 1; copy <= 2; ++copy) {
        const DecodedStream printed = decode(qc.queue.family, streams[copy]);
        ASSERT_EQ(printed.error, "") << "copy " << copy;
        ASSERT_EQ(printed.pages.size(), 1u) << "copy " << copy;
        const PrintedPage& got = printed.pages[0];
        EXPECT_EQ(got.width, want.width);
        const int near = qc.queue.family.near();
        EXPECT_NEAR(got.height + got.top, want.height + want.top, near);
        // Every printed dot lies within 1 mm of the driver's own print of
        // the label, and every dot of that within 1 mm of a printed one.
        EXPECT_EQ(strays(got, want, near), 0) << "copy " << copy << ": dots where the label is not";
        EXPECT_EQ(strays(want, got, near), 0) << "copy " << copy << ": dots of the label not printed";
        if (copy == 1) {
          const int dpi = qc.queue.family.dpi;
          const Extent g = ink_extent(got, dpi), w = ink_extent(want, dpi);
          char line[256];
          std::snprintf(line, sizeof line,
                        "%s: page %.1f x %.1f mm; ink %.1f..%.1f x %.1f..%.1f mm (lp: %.1f..%.1f x %.1f..%.1f); "
                        "%zu jobs of 1 page",
                        name.c_str(), got.width * 25.4 / dpi, (got.height + got.top) * 25.4 / dpi, g.left, g.right,
                        g.top, g.bottom, w.left, w.right, w.top, w.bottom, jobs.size() - 1);
          report.push_back(line);
        }
      }
    }
  }
};

// The picture of a round label: a 3 mm ring at its edge and the 6 mm square.
Picture round_picture(double d_mm) {
  Picture p = label_picture(d_mm, d_mm);
  const double r = dots(d_mm) / 2.0, inner = r - dots(3);
  const int m0 = dots(6), m1 = dots(12);
  for (int y = 0; y < static_cast<int>(p.height); ++y) {
    for (int x = 0; x < static_cast<int>(p.width); ++x) {
      const double dist = std::hypot(x + 0.5 - r, y + 0.5 - r);
      const bool marker = x >= m0 && x < m1 && y >= m0 && y < m1;
      p.samples[static_cast<size_t>(y) * p.width + static_cast<size_t>(x)] =
          (dist <= r && dist >= inner) || marker ? 0 : 255;
    }
  }
  return p;
}

// A stock size on one queue: the label as designed, its copies, and the
// paper it is printed on: a size the queue lists (`listed`), else a custom
// size (0 x 0: the label's own); `turned`: the label lies on the paper
// turned a quarter.
struct StockCase {
  const char* queue_key;
  const Family& family;
  double w, h;
  bool round;
  int copies;
  double paper_w, paper_h;
  bool turned;
  bool listed;
};

// The sizes people buy on the queues where they are meaningful: 57 x 32
// (DYMO 11354 / 30334, listed 57.15 x 31.75), 89 x 28 (the 28 x 89 address
// roll, listed 27.86 x 88.9), 104 x 159 and 159 x 104 on the 4XL (listed
// 104.39 x 159.43), 62 x 29 (the QL's DK-11209, listed 62.09 x 28.93), and a
// 25 mm round label (listed 25.4 x 25.4 on the DYMOs; the QL's 24 mm
// circle is more than 1 mm off, so a custom size there). The 4XL also
// lists 89 x 28 as it stands (88.9 x 27.01, its horizontal address label).
// On the PT-P700's tapes (listed 11.99 and 23.99 mm wide, 100.19 mm long;
// custom sizes from 12.7 mm either way): 100 x 12 turned onto the 12 mm
// tape, 24 x 100 on the 24 mm tape, 60 x 24 along the 24 mm tape at its own
// length, and 12 x 50 on the custom sizes' 12.7 mm bound.
const StockCase kStock[] = {
    {"LW450", kLabelWriterFamily, 57, 32, false, 1, 57.15, 31.75, false, true},
    {"LW450", kLabelWriterFamily, 57, 32, false, 2, 57.15, 31.75, false, true},
    {"LW450", kLabelWriterFamily, 89, 28, false, 1, 27.86, 88.9, true, true},
    {"LW450", kLabelWriterFamily, 25, 25, true, 1, 25.4, 25.4, false, true},
    {"LW4XL", kLabelWriterFamily, 57, 32, false, 2, 57.15, 31.75, false, true},
    {"LW4XL", kLabelWriterFamily, 89, 28, false, 1, 88.9, 27.01, false, true},
    {"LW4XL", kLabelWriterFamily, 104, 159, false, 1, 104.39, 159.43, false, true},
    {"LW4XL", kLabelWriterFamily, 159, 104, false, 1, 104.39, 159.43, true, true},
    {"LW4XL", kLabelWriterFamily, 62, 29, false, 1, 0, 0, false, false},
    {"LW4XL", kLabelWriterFamily, 25, 25, true, 1, 25.4, 25.4, false, true},
    {"QL570", kQlFamily, 62, 29, false, 1, 62.09, 28.93, false, true},
    {"QL570", kQlFamily, 62, 29, false, 2, 62.09, 28.93, false, true},
    {"QL570", kQlFamily, 57, 32, false, 1, 0, 0, false, false},
    {"QL570", kQlFamily, 25, 25, true, 1, 0, 0, false, false},
    {"PTP700", kPtouchFamily, 100, 12, false, 1, 11.99, 100.19, true, true},
    {"PTP700", kPtouchFamily, 100, 12, false, 2, 11.99, 100.19, true, true},
    {"PTP700", kPtouchFamily, 60, 24, false, 1, 23.99, 60, true, false},
    {"PTP700", kPtouchFamily, 60, 24, false, 2, 23.99, 60, true, false},
    {"PTP700", kPtouchFamily, 12, 50, false, 1, 12.7, 50, false, false},
    {"PTP700", kPtouchFamily, 12, 50, false, 2, 12.7, 50, false, false},
    {"PTP700", kPtouchFamily, 24, 100, false, 1, 23.99, 100.19, false, true},
    {"PTP700", kPtouchFamily, 24, 100, false, 2, 23.99, 100.19, false, true},
};

// The PT-P700's head: 128 dots at 180 dpi across the tape.
constexpr double kPtouchHeadMm = 128 * 25.4 / 180;

// The label drawn on a page of its own size, as a user's PDF of it is.
void write_label_pdf(const std::filesystem::path& path, const Picture& picture, double w_mm, double h_mm) {
  write_picture_pdf(path, picture, w_mm, h_mm, 0, false);
}

// The dots of `a` with an inked dot of `b` within `near` dots.
long matched(const PrintedPage& a, const PrintedPage& b, int near) { return InkCounts(a).total() - strays(a, b, near); }

// The media a job asked the scheduler for.
std::string job_media(int job_id) {
  char uri[HTTP_MAX_URI];
  std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job_id);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string media;
  if (ipp_attribute_t* attr = response ? ippFindAttribute(response, "media", IPP_TAG_ZERO) : nullptr) {
    if (const char* text = ippGetString(attr, 0, nullptr)) media = text;
  }
  ippDelete(response);
  return media;
}

TEST_F(CupsLabelDriversTest, LabelsLandWhereTheDriverPrintsThem) {
  std::vector<std::vector<std::string>> reports(std::size(kTable));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(kTable); ++i) {
    threads.emplace_back([this, i, &reports] { run_queue(kTable[i], reports[i]); });
  }
  for (auto& t : threads) t.join();
  for (const auto& lines : reports)
    for (const auto& line : lines) std::printf("%s\n", line.c_str());
}

// Each stock size's job names the paper get_label_paper names: the size
// the queue lists by its name, else the custom size; and the job prints as
// `lp -o media=NAME` of a PDF of the label prints on the same queue, NAME
// being that paper: turned where it lies the other way round, with what
// the driver leaves unprinted there lost alike. On the tape printer the
// whole label prints, along the tape.
TEST_F(CupsLabelDriversTest, StockSizesPrintAsTheDriverPrintsALabelPdf) {
  std::vector<std::string> rows;
  std::mutex rows_mutex;
  auto run_queue_cases = [&](const std::string& key) {
    const std::string queue = env_["VORPIN_CUPS_" + key + "_QUEUE"];
    const std::filesystem::path capture = env_["VORPIN_CUPS_" + key + "_CAPTURE"];
    ASSERT_FALSE(queue.empty()) << "no " << key << " queue in the harness";
    const testing::TempDir home;
    const testing::EnvChanges client{{"HOME", home.path().string()}, {"CUPS_SERVERROOT", home.path().string()}};
    for (const StockCase& c : kStock) {
      if (key != c.queue_key) continue;
      char name[96];
      std::snprintf(name, sizeof name, "%g x %g mm%s, %d cop%s", c.w, c.h, c.round ? " round" : "", c.copies,
                    c.copies == 1 ? "y" : "ies");
      SCOPED_TRACE(key + " " + name);
      const Picture picture = c.round ? round_picture(c.w) : label_picture(c.w, c.h);
      const auto png = encode_png(picture);
      ASSERT_TRUE(png.ok());

      // The paper and band the print dialog is told of.
      const auto paper_reply = run_program(
          {VORPIN_INVOKE, "get_label_paper", json{{"printerName", queue}, {"width", c.w}, {"height", c.h}}.dump()},
          client);
      ASSERT_EQ(paper_reply.exit_code, 0) << paper_reply.out << paper_reply.err;
      const json paper = json::parse(paper_reply.out);
      ASSERT_TRUE(paper.is_object()) << paper_reply.out;
      const double want_w = c.paper_w > 0 ? c.paper_w : c.w, want_h = c.paper_h > 0 ? c.paper_h : c.h;
      const double paper_w = paper["paperWidth"].get<double>(), paper_h = paper["paperHeight"].get<double>();
      EXPECT_NEAR(paper_w, want_w, 0.01);
      EXPECT_NEAR(paper_h, want_h, 0.01);
      const bool turned = paper["turned"].get<bool>();
      EXPECT_EQ(turned, c.turned);

      // The program's print, one job a copy.
      const auto before = testing::capture_files(capture);
      const int last = last_job_id(queue);
      const json payload{{"printerName", queue},        {"imageData", png_data_url(png.value())},
                         {"width", c.w},                {"height", c.h},
                         {"offsetX", 0},                {"offsetY", 0},
                         {"copies", c.copies},          {"dpi", kDpi},
                         {"protocol", "windows_printing"}, {"rotate90", false},
                         {"printDepth", nullptr}};
      const auto r = run_program({VORPIN_INVOKE, "print_label_protocol", json{{"payload", payload}}.dump()}, client);
      ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_EQ(r.out, "null\n");
      const auto printed_jobs = jobs_after(queue, last);
      ASSERT_EQ(printed_jobs.size(), static_cast<size_t>(c.copies)) << "one job a copy";

      // Each job names that paper: the size the queue lists by its name
      // (whose size is the paper's), else the custom size.
      const std::string media = job_media(printed_jobs[0].id);
      for (const auto& j : printed_jobs) EXPECT_EQ(job_media(j.id), media) << "job " << j.id;
      if (c.listed) {
        const pwg_media_t* named = pwgMediaForPWG(media.c_str());
        ASSERT_NE(named, nullptr) << media;
        EXPECT_NEAR(named->width / 100.0, paper_w, 0.01) << media;
        EXPECT_NEAR(named->length / 100.0, paper_h, 0.01) << media;
      } else {
        char custom[64];
        std::snprintf(custom, sizeof custom, "Custom.%gx%gmm", std::round(paper_w * 10) / 10,
                      std::round(paper_h * 10) / 10);
        EXPECT_EQ(media, custom);
      }

      // The driver's own print of a PDF of the label on that paper.
      const std::filesystem::path pdf = home.path() / "label.pdf";
      write_label_pdf(pdf, picture, c.w, c.h);
      const auto lp = run_program({"lp", "-d", queue, "-o", "media=" + media, pdf.string()}, client);
      ASSERT_EQ(lp.exit_code, 0) << lp.err;

      const size_t want_streams = 1 + static_cast<size_t>(c.copies);
      const std::vector<std::string> streams = wait_captures(capture, before, want_streams);
      ASSERT_EQ(streams.size(), want_streams) << "one stream a copy and lp's";
      EXPECT_TRUE(wait_jobs_done(queue));
      EXPECT_EQ(jobs_after(queue, last).size(), want_streams);

      const Family& family = c.family;
      const int near = family.near();
      const DecodedStream reference = decode(family, streams.back());
      ASSERT_EQ(reference.error, "");
      ASSERT_EQ(reference.pages.size(), 1u);
      const PrintedPage& want = reference.pages[0];
      const long want_dots = InkCounts(want).total();
      ASSERT_GT(want_dots, 1000);
      std::string dots_matched, ink;
      for (size_t copy = 0; copy + 1 < want_streams; ++copy) {
        const DecodedStream printed = decode(family, streams[copy]);
        ASSERT_EQ(printed.error, "") << "copy " << copy + 1;
        ASSERT_EQ(printed.pages.size(), 1u) << "copy " << copy + 1;
        const PrintedPage& got = printed.pages[0];
        EXPECT_EQ(got.width, want.width);
        EXPECT_NEAR(got.height + got.top, want.height + want.top, near);
        EXPECT_EQ(strays(got, want, near), 0) << "copy " << copy + 1 << ": dots where lp prints none";
        EXPECT_EQ(strays(want, got, near), 0) << "copy " << copy + 1 << ": dots of lp's print missing";
        char line[64];
        std::snprintf(line, sizeof line, "%s%ld/%ld", copy > 0 ? ", " : "", matched(want, got, near), want_dots);
        dots_matched += line;
        if (copy == 0) {
          // The ink across the paper and along it.
          const Extent e = ink_extent(got, family.dpi);
          const double across = e.right - e.left, along = e.bottom - e.top;
          char text[64];
          std::snprintf(text, sizeof text, "%.1f x %.1f mm", across, along);
          ink = text;
          if (&family == &kPtouchFamily) {
            // The whole label along the tape, and across it as far as the
            // head reaches.
            const double label_across = turned ? c.h : c.w, label_along = turned ? c.w : c.h;
            EXPECT_NEAR(along, label_along, 1.0) << "ink along the tape";
            EXPECT_GE(across, std::min(label_across, kPtouchHeadMm) - 1.0) << "ink across the tape";
          }
        }
      }
      char size_text[64];
      std::snprintf(size_text, sizeof size_text, "%g x %g mm", paper_w, paper_h);
      char row[400];
      std::snprintf(row, sizeof row,
                    "| %s | %s | %s %s | %s | %s | top %.2f, right %.2f, bottom %.2f, left %.2f mm | %s | %s (%d jobs) |",
                    name, queue.c_str(), c.listed ? "listed" : "custom", size_text, media.c_str(),
                    turned ? "turned" : "no", paper["top"].get<double>(), paper["right"].get<double>(),
                    paper["bottom"].get<double>(), paper["left"].get<double>(), ink.c_str(), dots_matched.c_str(),
                    c.copies);
      std::lock_guard lock(rows_mutex);
      rows.push_back(row);
    }
  };
  std::vector<std::thread> threads;
  for (const char* key : {"LW450", "LW4XL", "QL570", "PTP700"}) threads.emplace_back([&, key] { run_queue_cases(key); });
  for (auto& t : threads) t.join();
  std::printf(
      "| size | queue | paper (get_label_paper) | paper named in the job | turned | band unprinted (as listed) | ink "
      "across x along | dots matched |\n");
  for (const auto& row : rows) std::printf("%s\n", row.c_str());
}

}  // namespace
}  // namespace vorpin
