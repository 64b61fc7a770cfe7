// The label's paper form and the driver raster print through a recording
// spooler and device context.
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

// --- The paper form and the label configuration ---

struct FormCase {
  double width, height;
  bool landscape;
  const char* form_name;
  int32_t cx, cy;  // thousandths of a mm
  int16_t paper_width, paper_length;
  const char* config_form_name;  // the configuration's copy, at most 31 units
};

class LabelForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(LabelForm, FormAndConfigurationNumbers) {
  const FormCase& c = GetParam();
  FakeSpooler spooler;
  spooler.defaults.fields = 0x100;  // a bit the driver had set stays set
  spooler.defaults.print_quality = 203;
  auto printer = spooler.open_printer("Label");
  ASSERT_TRUE(printer);

  auto config = ensure_label_form(*printer, c.width, c.height, c.landscape);
  ASSERT_TRUE(config.ok()) << config.error();

  ASSERT_EQ(spooler.forms.size(), 1u);
  const PaperForm& form = spooler.forms[0];
  EXPECT_EQ(form.flags, 2u);
  EXPECT_EQ(form.name, c.form_name);
  EXPECT_EQ(form.width_um, c.cx);
  EXPECT_EQ(form.height_um, c.cy);
  EXPECT_EQ(form.left_um, 0);
  EXPECT_EQ(form.top_um, 0);
  EXPECT_EQ(form.right_um, c.cx);
  EXPECT_EQ(form.bottom_um, c.cy);

  const LabelConfig& cfg = config.value();
  EXPECT_EQ(cfg.fields, 0x100u | 0x1000Fu);
  EXPECT_EQ(cfg.orientation, c.landscape ? 2 : 1);
  EXPECT_EQ(cfg.paper_size, 256);
  EXPECT_EQ(cfg.paper_width, c.paper_width);
  EXPECT_EQ(cfg.paper_length, c.paper_length);
  EXPECT_EQ(cfg.form_name, c.config_form_name);
  EXPECT_EQ(cfg.print_quality, 203);  // the rest of the default stays
  // The driver saw the same record, and it became the user's default.
  ASSERT_EQ(spooler.merged.size(), 1u);
  EXPECT_EQ(spooler.merged[0].paper_width, c.paper_width);
  ASSERT_EQ(spooler.user_defaults.size(), 1u);
  EXPECT_EQ(spooler.user_defaults[0].form_name, c.config_form_name);
}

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
        // Sizes beyond the 32-bit range saturate; the configuration's name is cut to 31.
        FormCase{1e12, 1e12, false, "AddressLabel_2147483647x2147483647mm", 2147483647, 2147483647, 32767, 32767,
                 "AddressLabel_2147483647x2147483"},
        FormCase{1e15, 25, false, "AddressLabel_2147483647x25mm", 2147483647, 25000, 32767, 250,
                 "AddressLabel_2147483647x25mm"}));

TEST(LabelFormFailures, TextsAndWhatRan) {
  struct Case {
    const char* failing;
    const char* text;
    Calls calls;
  };
  const Case cases[] = {
      {"DocumentProperties(0)", "Failed to query DEVMODE size", {"AddForm", "DocumentProperties(0)"}},
      {"DocumentProperties(2)",
       "Failed to get default DEVMODE",
       {"AddForm", "DocumentProperties(0)", "DocumentProperties(2)"}},
      {"DocumentProperties(10)",
       "Driver rejected custom form in DEVMODE",
       {"AddForm", "DocumentProperties(0)", "DocumentProperties(2)", "DocumentProperties(10)"}},
  };
  for (const Case& c : cases) {
    FakeSpooler spooler;
    spooler.failures[c.failing] = 1;
    auto printer = spooler.open_printer("Label");
    ASSERT_TRUE(printer);
    auto config = ensure_label_form(*printer, 50, 30, false);
    ASSERT_FALSE(config.ok());
    EXPECT_EQ(config.error(), c.text);
    Calls calls = spooler.calls();
    calls.erase(calls.begin());  // OpenPrinter
    EXPECT_EQ(calls, c.calls) << c.failing;
    EXPECT_TRUE(spooler.user_defaults.empty()) << "a refused configuration never becomes the user's default";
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
      p.samples.push_back(static_cast<uint8_t>(x));
      p.samples.push_back(static_cast<uint8_t>(y));
      p.samples.push_back(static_cast<uint8_t>(x + y));
      p.samples.push_back(200);
    }
  }
  return p;
}

const Calls kDriverForm = {"OpenPrinter", "AddForm", "DocumentProperties(0)", "DocumentProperties(2)",
                           "DocumentProperties(10)", "SetPrinter(9)"};

Calls driver_calls(const Calls& rest) {
  Calls all = kDriverForm;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

const Calls kCaps = {"GetDeviceCaps(88)",  "GetDeviceCaps(90)",  "GetDeviceCaps(8)",   "GetDeviceCaps(10)",
                     "GetDeviceCaps(110)", "GetDeviceCaps(111)", "GetDeviceCaps(112)", "GetDeviceCaps(113)"};

Calls with_caps(const Calls& rest) {
  Calls all = {"CreateDC", "ClosePrinter"};
  all.insert(all.end(), kCaps.begin(), kCaps.end());
  all.insert(all.end(), rest.begin(), rest.end());
  return driver_calls(all);
}

struct GdiCase {
  const char* name;
  std::map<std::string, uint32_t, std::less<>> failures;
  std::optional<int32_t> stretch_result;
  int32_t dpi_x = 300, horz_res = 1200;
  const char* text;  // nullptr: success
  Calls calls;
};

class DriverPrintFailures : public ::testing::TestWithParam<GdiCase> {};

TEST_P(DriverPrintFailures, TextAndCleanUp) {
  const GdiCase& c = GetParam();
  FakeSpooler spooler;
  spooler.failures = c.failures;
  spooler.stretch_result = c.stretch_result;
  spooler.dpi_x = c.dpi_x;
  spooler.horz_res = c.horz_res;
  const Picture picture = pattern_picture(406, 203);

  const Status st = print_image_gdi(spooler, spooler, "Label", picture, 50, 25, 0, 0, 203);
  if (c.text) {
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), c.text);
  } else {
    EXPECT_TRUE(st.ok()) << st.error();
  }
  EXPECT_EQ(spooler.calls(), c.calls);
}

const Calls kPrinted = {"StartDoc", "StartPage", "StretchDIBits", "EndPage", "EndDoc", "DeleteDC"};

INSTANTIATE_TEST_SUITE_P(
    Table, DriverPrintFailures,
    ::testing::Values(
        GdiCase{"success", {}, {}, 300, 1200, nullptr, with_caps(kPrinted)},
        GdiCase{"open", {{"OpenPrinter", 1801}}, {}, 300, 1200, "Failed to open printer (Error: 0x709)",
                {"OpenPrinter"}},
        GdiCase{"driver_rejects", {{"DocumentProperties(10)", 87}}, {}, 300, 1200,
                "Driver rejected custom form in DEVMODE",
                {"OpenPrinter", "AddForm", "DocumentProperties(0)", "DocumentProperties(2)", "DocumentProperties(10)",
                 "ClosePrinter"}},
        GdiCase{"create_dc", {{"CreateDC", 0x6BA}}, {}, 300, 1200,
                "Failed to create printer device context (Error: 0x6BA)", driver_calls({"CreateDC", "ClosePrinter"})},
        GdiCase{"dpi", {}, {}, 0, 1200, "Failed to get printer DPI",
                driver_calls({"CreateDC", "ClosePrinter", "GetDeviceCaps(88)", "GetDeviceCaps(90)", "DeleteDC"})},
        GdiCase{"printable_area", {}, {}, 300, 0, "Failed to get printer printable area",
                driver_calls({"CreateDC", "ClosePrinter", "GetDeviceCaps(88)", "GetDeviceCaps(90)", "GetDeviceCaps(8)",
                              "GetDeviceCaps(10)", "DeleteDC"})},
        GdiCase{"start_doc", {{"StartDoc", 0x506}}, {}, 300, 1200, "Failed to start print job (Error: 0x506)",
                with_caps({"StartDoc", "DeleteDC"})},
        GdiCase{"start_page", {{"StartPage", 8}}, {}, 300, 1200, "Failed to start print page (Error: 0x8)",
                with_caps({"StartDoc", "StartPage", "EndDoc", "DeleteDC"})},
        GdiCase{"draw_0", {}, 0, 300, 1200, "Failed to draw image to printer device, return value: 0",
                with_caps(kPrinted)},
        GdiCase{"draw_minus_1", {}, -1, 300, 1200, "Failed to draw image to printer device, return value: -1",
                with_caps(kPrinted)},
        GdiCase{"end_page", {{"EndPage", 8}}, {}, 300, 1200, "Failed to end print page", with_caps(kPrinted)},
        GdiCase{"end_page_and_doc", {{"EndPage", 8}, {"EndDoc", 8}}, {}, 300, 1200, "Failed to end print page",
                with_caps(kPrinted)},
        GdiCase{"end_doc", {{"EndDoc", 8}}, {}, 300, 1200, "Failed to end print document", with_caps(kPrinted)}),
    [](const ::testing::TestParamInfo<GdiCase>& info) { return std::string(info.param.name); });

TEST(DriverPrint, FormIsPortraitAndDocumentNamed) {
  FakeSpooler spooler;
  ASSERT_TRUE(print_image_gdi(spooler, spooler, "Label", pattern_picture(8, 4), 100, 50, 0, 0, 203).ok());
  ASSERT_EQ(spooler.dc_configs.size(), 1u);
  EXPECT_EQ(spooler.dc_configs[0].orientation, LabelConfig::kPortrait);  // unlike the RAW road
  EXPECT_EQ(spooler.dc_configs[0].paper_width, 1000);
  EXPECT_EQ(spooler.dc_configs[0].paper_length, 500);
  EXPECT_EQ(spooler.dc_printers, std::vector<std::string>{"Label"});
  EXPECT_EQ(spooler.dc_documents, std::vector<std::string>{"Address Label Print"});
}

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

TEST_P(DriverPrintGeometry, ScaledCentredAndMoved) {
  const Geometry& g = GetParam();
  FakeSpooler spooler;
  spooler.dpi_x = g.dpi_x;
  spooler.dpi_y = g.dpi_y;
  spooler.horz_res = g.page_w;
  spooler.vert_res = g.page_h;
  spooler.physical_w = g.paper_w;
  spooler.physical_h = g.paper_h;
  spooler.physical_x = g.margin_x;
  spooler.physical_y = g.margin_y;
  ASSERT_TRUE(print_image_gdi(spooler, spooler, "Label", pattern_picture(g.img_w, g.img_h), 50, 25, g.offset_x,
                              g.offset_y, g.source_dpi)
                  .ok());
  ASSERT_EQ(spooler.stretches.size(), 1u);
  const DeviceRect& r = spooler.stretches[0].dest;
  EXPECT_EQ(r.x, g.expected.x);
  EXPECT_EQ(r.y, g.expected.y);
  EXPECT_EQ(r.width, g.expected.width);
  EXPECT_EQ(r.height, g.expected.height);
  EXPECT_EQ(spooler.stretches[0].width, static_cast<int32_t>(g.img_w));
  EXPECT_EQ(spooler.stretches[0].height, static_cast<int32_t>(g.img_h));
}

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

TEST(DriverPrint, DevicePixelsAreBgrWithAlphaUntouched) {
  FakeSpooler spooler;
  Picture p;
  p.width = 2;
  p.height = 1;
  p.layout = PixelLayout::rgba;
  p.samples = {255, 10, 0, 255, /* a transparent pixel keeps its colour */ 0, 20, 250, 0};
  ASSERT_TRUE(print_image_gdi(spooler, spooler, "Label", p, 50, 25, 0, 0, 300).ok());
  ASSERT_EQ(spooler.stretches.size(), 1u);
  EXPECT_EQ(spooler.stretches[0].pixels, (std::vector<uint8_t>{0, 10, 255, 255, 250, 20, 0, 0}));
}

}  // namespace
}  // namespace vorpin
