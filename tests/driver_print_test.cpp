// The label's paper form and the driver raster print through a recording
// spooler and page printer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fake_spooler.h"
#include "printing/driver_print.h"

namespace vorpin {
namespace {

using testing::FakeSpooler;
using Calls = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- The paper form and the label page setup ---

struct FormCase {
  // Sizes go in as millimetres. They come out in two units: the form counts thousandths of a
  // millimetre, the page setup tenths, so 50 mm is 50000 in one and 500 in the other.
  double width, height;
  bool landscape;
  const char* form_name;
  int32_t cx, cy;  // thousandths of a mm
  int32_t paper_width, paper_length;
  const char* setup_paper_name;  // the page setup's copy, at most 31 characters
};

class LabelForm : public ::testing::TestWithParam<FormCase> {};

// The test starts from a page setup of the user, lets ensure_label_form change it, and follows the
// result to the three places it goes: the returned value, the queue's check and the user's
// default.
TEST_P(LabelForm, FormAndPageSetupNumbers) {
  const FormCase& c = GetParam();
  FakeSpooler spooler;
  spooler.user_setup.dpi_x = 203;  // the rest of the user's setup stays
  spooler.user_setup.dpi_y = 406;
  // The user's orientation is set to the opposite of the requested one, so a result that merely
  // kept the old value would fail. The two unequal resolutions show that fields unrelated to the
  // paper survive and are not swapped.
  spooler.user_setup.landscape = !c.landscape;
  auto queue = spooler.open_queue("Label");
  ASSERT_TRUE(queue);

  auto config = ensure_label_form(*queue.value(), c.width, c.height, c.landscape, PrintRoad::kRaw);
  ASSERT_TRUE(config.ok()) << config.error();

  ASSERT_EQ(spooler.forms.size(), 1u);
  const PaperForm& form = spooler.forms[0];
  EXPECT_EQ(form.name, c.form_name);
  EXPECT_EQ(form.width_um, c.cx);
  EXPECT_EQ(form.height_um, c.cy);
  // The form's printable box runs from the corner to the full size, so the form itself reserves no
  // margins.
  EXPECT_EQ(form.left_um, 0);
  EXPECT_EQ(form.top_um, 0);
  EXPECT_EQ(form.right_um, c.cx);
  EXPECT_EQ(form.bottom_um, c.cy);

  const PageSetup& setup = config.value();
  EXPECT_EQ(setup.landscape, c.landscape);
  EXPECT_EQ(setup.paper_width_tenths, c.paper_width);
  EXPECT_EQ(setup.paper_length_tenths, c.paper_length);
  EXPECT_EQ(setup.paper_name, c.setup_paper_name);
  EXPECT_EQ(setup.dpi_x, 203);
  EXPECT_EQ(setup.dpi_y, 406);
  // The queue checked the same setup, and it became the user's default.
  ASSERT_EQ(spooler.checked.size(), 1u);
  EXPECT_EQ(spooler.checked[0].paper_width_tenths, c.paper_width);
  ASSERT_EQ(spooler.user_defaults.size(), 1u);
  EXPECT_EQ(spooler.user_defaults[0].paper_name, c.setup_paper_name);
}

// The name uses whole millimetres while the sizes keep the fraction: 50.5 is named 51 but stays
// 50500, and 50.2 and 49.8 share the name of the 50 mm form. Landscape does not swap width and
// length. 4000 mm would be 40000 tenths, so the paper width stops at 32767, whereas 4000000
// thousandths still fit the form. 1e12 mm exceeds the 32-bit range in the name as well as in the
// size. The name's prefix has 13 characters, which leaves 18 for the numbers in the page setup.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelForm,
    ::testing::Values(
        FormCase{50, 30, false, "AddressLabel_50x30mm", 50000, 30000, 500, 300, "AddressLabel_50x30mm"},
        FormCase{50.5, 29.5, false, "AddressLabel_51x30mm", 50500, 29500, 505, 295, "AddressLabel_51x30mm"},
        FormCase{100, 50, true, "AddressLabel_100x50mm", 100000, 50000, 1000, 500, "AddressLabel_100x50mm"},
        FormCase{50.2, 30, false, "AddressLabel_50x30mm", 50200, 30000, 502, 300, "AddressLabel_50x30mm"},
        FormCase{49.8, 30, false, "AddressLabel_50x30mm", 49800, 30000, 498, 300, "AddressLabel_50x30mm"},
        // Below 1 mm, zero, negative and not a number: 1 mm.
        FormCase{0.4, 30, false, "AddressLabel_1x30mm", 1000, 30000, 10, 300, "AddressLabel_1x30mm"},
        FormCase{0, 30, false, "AddressLabel_1x30mm", 1000, 30000, 10, 300, "AddressLabel_1x30mm"},
        FormCase{-7, 30, false, "AddressLabel_1x30mm", 1000, 30000, 10, 300, "AddressLabel_1x30mm"},
        FormCase{kNaN, kNaN, false, "AddressLabel_1x1mm", 1000, 1000, 10, 10, "AddressLabel_1x1mm"},
        // The paper fields top out at 32767; the form keeps its size.
        FormCase{4000, 30, false, "AddressLabel_4000x30mm", 4000000, 30000, 32767, 300, "AddressLabel_4000x30mm"},
        // Sizes beyond the 32-bit range saturate; the page setup's name is cut to 31.
        FormCase{1e12, 1e12, false, "AddressLabel_2147483647x2147483647mm", 2147483647, 2147483647, 32767, 32767,
                 "AddressLabel_2147483647x2147483"},
        FormCase{1e15, 25, false, "AddressLabel_2147483647x25mm", 2147483647, 25000, 32767, 250,
                 "AddressLabel_2147483647x25mm"}));

TEST(LabelFormFailures, TextsAndWhatRan) {
  struct Case {
    // The step that the fake spooler makes fail, under the name it also records in its list of
    // calls.
    const char* failing;
    const char* text;
    Calls calls;
  };
  const Case cases[] = {
      {"user_page_setup", "Failed to read the printer's settings: the queue says no", {"add_paper_form", "user_page_setup"}},
      {"check_page_setup",
       "Driver rejected custom form: the queue says no",
       {"add_paper_form", "user_page_setup", "check_page_setup"}},
  };
  for (const Case& c : cases) {
    // Both roads go through the same form steps, so they must give the same texts and stop at the
    // same call.
    for (const PrintRoad road : {PrintRoad::kRaw, PrintRoad::kDriver}) {
      FakeSpooler spooler;
      // The cause the layer names follows the text.
      spooler.failures[c.failing] = {{PrintFailureKind::kUnsupported, "the queue says no"}};
      auto queue = spooler.open_queue("Label");
      ASSERT_TRUE(queue);
      auto config = ensure_label_form(*queue.value(), 50, 30, false, road);
      ASSERT_FALSE(config.ok());
      EXPECT_EQ(config.error(), c.text);
      Calls calls = spooler.calls();
      // Opening the queue was this test's own doing, so its entry is removed before the comparison
      // with what ensure_label_form called.
      calls.erase(calls.begin());  // open_queue
      // The failing call is the last one in the list: no later step runs after a refusal, so the
      // setup is not saved.
      EXPECT_EQ(calls, c.calls) << c.failing;
      EXPECT_TRUE(spooler.user_defaults.empty()) << "a refused page setup never becomes the user's default";
    }
  }
}

// --- The driver raster print ---

// A picture of the given size whose pixel (x, y) is (x, y, x + y, 200) as RGBA.
Picture pattern_picture(uint32_t width, uint32_t height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.layout = PixelLayout::rgba;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // The casts wrap at 256, so in a picture 406 pixels wide the column 300 has the red value
      // 44. The bytes follow row by row from the top, four for each pixel, without padding.
      p.samples.push_back(static_cast<uint8_t>(x));
      p.samples.push_back(static_cast<uint8_t>(y));
      p.samples.push_back(static_cast<uint8_t>(x + y));
      p.samples.push_back(200);
    }
  }
  return p;
}

// The order matters: the form must be added and the user's setup read before the queue can check
// the combined result, and the setup is saved after it passed.
const Calls kDriverForm = {"open_queue", "add_paper_form", "user_page_setup", "check_page_setup",
                           "save_user_default"};

// The form steps, then the page printer opened and the queue closed, then the rest.
Calls driver_calls(const Calls& rest) {
  Calls all = kDriverForm;
  // The queue stays open until the page printer has been opened and is closed right after. Later
  // failures therefore have just the page printer left to close.
  all.insert(all.end(), {"open_page_printer", "close_queue"});
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

using Faults = std::map<std::string, FakeSpooler::Fault, std::less<>>;

// One run of the driver print: the faults to inject, what the page printer reports about itself,
// and the expected text and calls. A zero in the resolution or the printable width stands for a
// printer that gives no usable answer, since those two have no step of their own to fail.
struct DriverCase {
  const char* name;
  Faults failures;
  int32_t dpi_x = 300, printable_width = 1200;
  const char* text;  // nullptr: success
  Calls calls;
};

class DriverPrintFailures : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverPrintFailures, TextAndCleanUp) {
  const DriverCase& c = GetParam();
  FakeSpooler spooler;
  spooler.failures = c.failures;
  spooler.page.dpi_x = c.dpi_x;
  spooler.page.printable_width = c.printable_width;
  // At 203 dots per inch this picture is 2 by 1 inches, which is 50.8 by 25.4 mm and so close to
  // the 50 by 25 mm label.
  const Picture picture = pattern_picture(406, 203);

  // The fake is passed twice because it plays both the spooler and the page printer. Both roles
  // record into one list, so the order of calls across the two can be compared.
  const PrintOutcome st = print_picture_pages(spooler, spooler, "Label", picture, 50, 25, 0, 0, 203);
  if (c.text) {
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), c.text);
  } else {
    EXPECT_TRUE(st.ok()) << st.error();
  }
  // The calls are compared on success and on failure alike, which is what catches a handle left
  // open on an early return.
  EXPECT_EQ(spooler.calls(), c.calls);
}

const Calls kPrinted = {"start_document", "start_page", "draw_picture", "end_page", "finish_document",
                        "close_page_printer"};
// These faults carry a kind but no words of their own, so the text after the colon has to come
// from the kind. The number given with the refusal does not show up in the expected texts.
const FakeSpooler::Fault kNoSuchQueue = FakeSpooler::fails(PrintFailureKind::kNoSuchQueue);
const FakeSpooler::Fault kUnreachable = FakeSpooler::fails(PrintFailureKind::kUnreachable);
const FakeSpooler::Fault kRefused = FakeSpooler::fails(PrintFailureKind::kRefused, 0x506);
const FakeSpooler::Fault kOutOfMemory = FakeSpooler::fails(PrintFailureKind::kOutOfMemory);

// A fault that brings its own words shows them once, as "open_with_cause" proves by expecting the
// same text as "open". An unsupported setup without words adds nothing after the message. If the
// page printer cannot be opened, the queue is still closed. Once a document has started, a failing
// step goes straight to close_page_printer, without end_page or finish_document. A refusal at
// finish_document is reported as a job that failed to start, while losing the scheduler there is
// reported as a failed end.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverPrintFailures,
    ::testing::Values(
        DriverCase{"success", {}, 300, 1200, nullptr, driver_calls(kPrinted)},
        DriverCase{"open", {{"open_queue", kNoSuchQueue}}, 300, 1200, "Failed to open printer: no such print queue",
                   {"open_queue"}},
        DriverCase{"open_with_cause",
                   {{"open_queue", {{PrintFailureKind::kNoSuchQueue, "no such print queue"}}}},
                   300,
                   1200,
                   "Failed to open printer: no such print queue",
                   {"open_queue"}},
        DriverCase{"paper_refused", {{"check_page_setup", FakeSpooler::fails(PrintFailureKind::kUnsupported)}}, 300,
                   1200, "Driver rejected custom form",
                   {"open_queue", "add_paper_form", "user_page_setup", "check_page_setup", "close_queue"}},
        DriverCase{"page_printer", {{"open_page_printer", kUnreachable}}, 300, 1200,
                   "Failed to create printer device context: cannot reach the print scheduler",
                   {"open_queue", "add_paper_form", "user_page_setup", "check_page_setup", "save_user_default",
                    "open_page_printer", "close_queue"}},
        DriverCase{"dpi", {}, 0, 1200, "Failed to get printer DPI", driver_calls({"close_page_printer"})},
        DriverCase{"printable_area", {}, 300, 0, "Failed to get printer printable area",
                   driver_calls({"close_page_printer"})},
        DriverCase{"start_document", {{"start_document", kRefused}}, 300, 1200,
                   "Failed to start print job: the print scheduler refused the request", driver_calls({"start_document", "close_page_printer"})},
        DriverCase{"start_page", {{"start_page", kOutOfMemory}}, 300, 1200, "Failed to start print page: not enough memory",
                   driver_calls({"start_document", "start_page", "close_page_printer"})},
        DriverCase{"draw", {{"draw_picture", kOutOfMemory}}, 300, 1200,
                   "Failed to draw image to printer device, return value: 0: not enough memory",
                   driver_calls({"start_document", "start_page", "draw_picture", "close_page_printer"})},
        DriverCase{"end_page", {{"end_page", kOutOfMemory}}, 300, 1200, "Failed to end print page: not enough memory",
                   driver_calls({"start_document", "start_page", "draw_picture", "end_page", "close_page_printer"})},
        DriverCase{"finish_refused", {{"finish_document", kRefused}}, 300, 1200,
                   "Failed to start print job: the print scheduler refused the request", driver_calls(kPrinted)},
        DriverCase{"finish_lost", {{"finish_document", kUnreachable}}, 300, 1200,
                   "Failed to end print document: cannot reach the print scheduler", driver_calls(kPrinted)}),
    [](const ::testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });

TEST(DriverPrint, FormIsPortraitAndDocumentNamed) {
  FakeSpooler spooler;
  // The user's setup is landscape and the label is wider than high, yet the driver print must ask
  // for portrait. Width and length stay as given, 1000 and 500 tenths of a millimetre.
  spooler.user_setup.landscape = true;
  ASSERT_TRUE(print_picture_pages(spooler, spooler, "Label", pattern_picture(8, 4), 100, 50, 0, 0, 203).ok());
  ASSERT_EQ(spooler.page_setups.size(), 1u);
  EXPECT_FALSE(spooler.page_setups[0].landscape);  // unlike the RAW road
  EXPECT_EQ(spooler.page_setups[0].paper_width_tenths, 1000);
  EXPECT_EQ(spooler.page_setups[0].paper_length_tenths, 500);
  EXPECT_EQ(spooler.page_printer_names, std::vector<std::string>{"Label"});
  EXPECT_EQ(spooler.documents, std::vector<std::string>{"Address Label Print"});
}

// The picture is measured in its own pixels, page and paper in printer dots, and the offsets in
// millimetres. The expected rectangle is in printer dots from the corner of the printable area, so
// its position can be negative.
struct Geometry {
  const char* name;
  uint32_t img_w, img_h;
  std::optional<int32_t> source_dpi;
  int32_t dpi_x, dpi_y, page_w, page_h;
  double offset_x, offset_y;
  DeviceRect expected;
  // The whole paper and the printable area's corner on it; 0: not told.
  int32_t paper_w = 0, paper_h = 0, margin_x = 0, margin_y = 0;
};

class DriverPrintGeometry : public ::testing::TestWithParam<Geometry> {};

// The picture is scaled by printer resolution over source resolution: 406 pixels at 203 become 600
// dots at 300. On a printable width of 1200 that leaves 600, half of which is the left edge, 300.
// Without a source resolution the printer's horizontal one is used for both directions, so with
// 300 by 600 the width stays 406 and the height of 203 doubles to 406.
TEST_P(DriverPrintGeometry, ScaledCentredAndMoved) {
  const Geometry& g = GetParam();
  FakeSpooler spooler;
  spooler.page = PageGeometry{.dpi_x = g.dpi_x,
                              .dpi_y = g.dpi_y,
                              .printable_width = g.page_w,
                              .printable_height = g.page_h,
                              .paper_width = g.paper_w,
                              .paper_height = g.paper_h,
                              .printable_left = g.margin_x,
                              .printable_top = g.margin_y};
  // The paper size of 50 by 25 mm is the same in all rows, so it is the reported page geometry
  // that makes the difference.
  ASSERT_TRUE(print_picture_pages(spooler, spooler, "Label", pattern_picture(g.img_w, g.img_h), 50, 25, g.offset_x,
                                  g.offset_y, g.source_dpi)
                  .ok());
  ASSERT_EQ(spooler.draws.size(), 1u);
  const DeviceRect& r = spooler.draws[0].dest;
  EXPECT_EQ(r.x, g.expected.x);
  EXPECT_EQ(r.y, g.expected.y);
  EXPECT_EQ(r.width, g.expected.width);
  EXPECT_EQ(r.height, g.expected.height);
  // The draw call gets the picture at its full original size. Scaling is expressed by the
  // destination rectangle alone.
  EXPECT_EQ(spooler.draws[0].width, static_cast<int32_t>(g.img_w));
  EXPECT_EQ(spooler.draws[0].height, static_cast<int32_t>(g.img_h));
}

// Offsets are rounded to dots: 2 mm at 300 dots per inch is 23.6, so 24, and the left edge moves
// from 300 to 324. A picture too large for the page starts at 0 plus its offset. One pixel scaled
// from 600 to 100 would be a sixth of a dot and is raised to 1. When the paper is known, centring
// uses the paper and then subtracts the margin: "paper_centred" gives (600 - 300) / 2 - 50 = 100
// across and (300 - 150) / 2 - 75 = 0 down.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverPrintGeometry,
    ::testing::Values(
        Geometry{"centred", 406, 203, 203, 300, 300, 1200, 600, 0, 0, {300, 150, 600, 300}},
        Geometry{"offset_x", 406, 203, 203, 300, 300, 1200, 600, 2, 0, {324, 150, 600, 300}},
        Geometry{"negative_offsets", 406, 203, 203, 300, 300, 1200, 600, -2, -1, {276, 138, 600, 300}},
        // No source resolution, 0 or below: the printer's across.
        Geometry{"no_source_dpi", 406, 203, std::nullopt, 300, 600, 1200, 1200, 0, 0, {397, 397, 406, 406}},
        Geometry{"zero_source_dpi", 406, 203, 0, 300, 600, 1200, 1200, 0, 0, {397, 397, 406, 406}},
        Geometry{"negative_source_dpi", 406, 203, -5, 300, 600, 1200, 1200, 0, 0, {397, 397, 406, 406}},
        // At least as large as the printable area: not centred, not shrunk.
        Geometry{"larger_than_page", 406, 203, 203, 300, 300, 500, 200, 1, 1, {12, 12, 600, 300}},
        Geometry{"equal_to_page", 406, 203, 203, 300, 300, 600, 300, 0, 0, {0, 0, 600, 300}},
        // Odd remainders round the centring down.
        Geometry{"odd_remainder", 3, 3, 300, 300, 300, 10, 10, 0, 0, {3, 3, 3, 3}},
        // Never smaller than one pixel.
        Geometry{"tiny", 1, 1, 600, 100, 100, 10, 10, 0, 0, {4, 4, 1, 1}},
        // A paper the printer cannot print to its edges: the picture keeps its
        // place on the paper, the edges fall outside the printable area, even
        // where the margins differ.
        Geometry{"paper_fill_margins", 600, 300, 300, 300, 300, 564, 230, 0, 0, {-18, -35, 600, 300}, 600, 300, 18, 35},
        Geometry{"paper_uneven_margins", 600, 300, 300, 300, 300, 500, 200, 2, 0, {-26, -80, 600, 300}, 600, 300, 50, 80},
        Geometry{"paper_centred", 300, 150, 300, 300, 300, 500, 200, 0, 0, {100, 0, 300, 150}, 600, 300, 50, 75}),
    [](const ::testing::TestParamInfo<Geometry>& info) { return std::string(info.param.name); });

// Red and blue change places and the other two bytes stay, so 255, 10, 0, 255 becomes 0, 10, 255,
// 255.
TEST(DriverPrint, DevicePixelsAreBgrWithAlphaUntouched) {
  FakeSpooler spooler;
  Picture p;
  p.width = 2;
  p.height = 1;
  p.layout = PixelLayout::rgba;
  // The second pixel has alpha 0. Blending it with the paper would turn it white, so its surviving
  // colour shows that the pixels are reordered without looking at alpha.
  p.samples = {255, 10, 0, 255, /* a transparent pixel keeps its colour */ 0, 20, 250, 0};
  ASSERT_TRUE(print_picture_pages(spooler, spooler, "Label", p, 50, 25, 0, 0, 300).ok());
  ASSERT_EQ(spooler.draws.size(), 1u);
  EXPECT_EQ(spooler.draws[0].pixels, (std::vector<uint8_t>{0, 10, 255, 255, 250, 20, 0, 0}));
}

}  // namespace
}  // namespace vorpin
