// The system print road's entry and the raw-image print commands, over a
// recording spooler and page printer.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_spooler.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"
#include "printing/system_print.h"
#include "test_support.h"

namespace vorpin {
namespace {

using testing::FakeSpooler;
using testing::Harness;

// A PNG data URL of an RGBA picture of that size.
std::string png_url(uint32_t width, uint32_t height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.layout = PixelLayout::rgba;
  // Widening to size_t before multiplying keeps the byte count from wrapping at 32 bits.
  p.samples.assign(size_t(width) * height * 4, 0);
  // Every fourth byte is alpha, so the picture is opaque black rather than transparent.
  for (size_t i = 0; i < p.samples.size(); i += 4) p.samples[i + 3] = 255;
  auto png = encode_png(p);
  // ASSERT_TRUE can't be used here: it returns without a value, and this function returns a
  // string.
  EXPECT_TRUE(png.ok());
  return png_data_url(png.value());
}

TEST(PrinterName, TrimmedOfNulsThenWhiteSpace) {
  using namespace std::string_literals;
  // The two steps run once each, in this order: " Label \0" loses its NUL, then the blanks on both
  // sides, leaving "Label". The s suffix matters, since a plain literal converted to std::string
  // would end at its first NUL and the case would test nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"Label", "Label"},
      {"  Label  ", "Label"},
      {"\tLabel\n", "Label"},
      {"Label\0\0"s, "Label"},
      {" Label \0"s, "Label"},
      {"Label\0 "s, "Label\0"s},  // the NUL is not trailing until the blank is gone
      {"\u3000Label\u00A0\u2003", "Label"},
      {"Zebra ZPL", "Zebra ZPL"},
      {"   \0\0"s, ""},
      {"", ""},
      {"\u00E9tiquette\u00E9", "\u00E9tiquette\u00E9"},  // multibyte letters are kept
      // Broken sequences are no white space: a lead byte before a blank, a
      // stray continuation byte, a three-byte lead cut short.
      {"\xC2 Label \xC2", "\xC2 Label \xC2"},
      {" \xA0Label\xA0 ", "\xA0Label\xA0"},
      {"Label\xE3\x80", "Label\xE3\x80"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(trim_printer_name(in), out) << in;
}

// Calls the print entry directly, without the command layer. The one fake is passed twice, as
// spooler and as page printer, so its record covers both roles. Requests start as a 50 x 25 mm
// label at 300 dpi, and tests change only what they need.
class DriverEntry : public ::testing::Test {
 protected:
  PrintOutcome print(const DriverPrintRequest& request) { return print_image_system(runtime_, spooler_, spooler_, request); }
  static DriverPrintRequest request(std::string name, std::string picture) {
    DriverPrintRequest r;
    r.printer_name = std::move(name);
    r.picture_text = std::move(picture);
    r.source_dpi = 300;
    r.label_width_mm = 50;
    r.label_height_mm = 25;
    return r;
  }
  Runtime runtime_{1, 1};
  FakeSpooler spooler_;
};

TEST_F(DriverEntry, RefusesBeforeTouchingThePrinter) {
  struct Case {
    std::string name, picture, text;
  };
  // The first case has both a blank name and a bad picture and expects the name's error, which
  // fixes the order of the checks. The explicit length 4 keeps the two NULs in the second name.
  // "iVBORw0KGgo=" fails for want of a comma, and byte 33 is the "!" character.
  const Case cases[] = {
      {" \t", "not a picture", "Printer name is empty"},
      {std::string("  \0\0", 4), png_url(2, 2), "Printer name is empty"},
      {"Label", "iVBORw0KGgo=", "Invalid base64 image data"},
      {"Label", "data:image/png;base64,", "Invalid base64 image data"},
      {"Label", "data:image/png;base64,!!!!", "Base64 Decode Error: Invalid byte 33, offset 0."},
  };
  for (const Case& c : cases) {
    const PrintOutcome st = print(request(c.name, c.picture));
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), c.text);
  }
  // Valid base64 of bytes that are no picture.
  const PrintOutcome st = print(request("Label", "data:image/png;base64,AAAAAAAA"));
  ASSERT_FALSE(st.ok());
  EXPECT_THAT(st.error(), ::testing::StartsWith("Image Load Error: "));
  // Checked once after all the refusals, so a spooler call made by any of them fails the test.
  EXPECT_TRUE(spooler_.calls().empty());
}

TEST_F(DriverEntry, ReadsOnlyTheFieldAfterTheFirstComma) {
  const std::string url = png_url(4, 2);
  const std::string payload = url.substr(url.find(',') + 1);
  // The base64 alphabet has no comma, so the payload is exactly the field between the first and
  // second commas. The text before it need not be a data URL header.
  ASSERT_TRUE(print(request("  Label  ", "anything at all," + payload + ",and more, text")).ok());
  ASSERT_EQ(spooler_.draws.size(), 1u);
  EXPECT_EQ(spooler_.draws[0].width, 4);
  EXPECT_EQ(spooler_.opened, std::vector<std::string>{"Label"});  // the trimmed name
}

// The request is 50 x 25 mm with offsets (2, 1). After the turn the form is 25 x 50 mm, the
// offsets are (1, 2) and the 406 x 203 picture is 203 x 406.
TEST_F(DriverEntry, QuarterTurnSwapsPictureSizesAndOffsets) {
  DriverPrintRequest r = request("Label", png_url(406, 203));
  r.offset_x_mm = 2;
  r.offset_y_mm = 1;
  r.quarter_turn = true;
  ASSERT_TRUE(print(r).ok());
  ASSERT_EQ(spooler_.draws.size(), 1u);
  const auto& s = spooler_.draws[0];
  EXPECT_EQ(s.width, 203);
  EXPECT_EQ(s.height, 406);
  // Form 25 x 50 mm, portrait.
  ASSERT_EQ(spooler_.forms.size(), 1u);
  EXPECT_EQ(spooler_.forms[0].name, "AddressLabel_25x50mm");
  EXPECT_FALSE(spooler_.page_setups[0].landscape);
  // Offsets (1, 2) mm at 300 dpi: 12 and 24 dots from the centred place.
  EXPECT_EQ(s.dest.x, 12 + (1200 - 203) / 2);
  // Integer division rounds the centring down: x is 12 + 997 / 2 = 12 + 498 = 510, and y is 24 +
  // 194 / 2 = 24 + 97 = 121.
  EXPECT_EQ(s.dest.y, 24 + (600 - 406) / 2);
}

// An exception thrown while the printer is being opened must come back as an error outcome instead
// of escaping print(). The task number isn't fixed, hence the patterns.
TEST_F(DriverEntry, BlockingWorkThatFailsAbnormallyIsReported) {
  spooler_.on_open_page_printer = [] { throw std::runtime_error("boom"); };
  PrintOutcome st = print(request("Label", png_url(2, 2)));
  ASSERT_FALSE(st.ok());
  EXPECT_THAT(st.error(), ::testing::MatchesRegex("task [0-9]+ panicked with message boom"));

  // An int has no what() text, so the message part is left out; MatchesRegex must match the whole
  // string, so a trailing "with message" would fail. Reusing the fixture also shows that the
  // runtime still takes work after the first failure.
  spooler_.on_open_page_printer = [] { throw 42; };
  st = print(request("Label", png_url(2, 2)));
  ASSERT_FALSE(st.ok());
  EXPECT_THAT(st.error(), ::testing::MatchesRegex("task [0-9]+ panicked"));
}

// --- The raw-image print commands ---

class RawImageCommands : public ::testing::Test {
 protected:
  // Both service pointers are set before the harness is built from them. harness_ is declared
  // after spooler_ and services_, so it is destroyed before them.
  RawImageCommands() {
    services_.spooler = &spooler_;
    services_.page_printers = &spooler_;
    harness_ = std::make_unique<Harness>(services_);
  }
  testing::CallOutcome call(const std::string& command, json args) {
    return harness_->call(command, CallBody::from_json(std::move(args)));
  }
  // A complete, valid set of arguments without the optional rotate90. Each call builds a new
  // object, so a test can erase or change keys without affecting the next step.
  json args() const {
    return json{{"printerName", "Label"}, {"imageBase64", picture_}, {"labelWidthMm", 50}, {"labelHeightMm", 25},
                {"offsetXMm", 0},         {"offsetYMm", 0},          {"dpi", 300}};
  }

  FakeSpooler spooler_;
  PlatformServices services_;
  std::unique_ptr<Harness> harness_;
  std::string picture_ = png_url(406, 203);
};

TEST_F(RawImageCommands, ArgumentErrorsPrintNothing) {
  json no_name = args();
  no_name.erase("printerName");
  auto out = call("print_raw_image", no_name);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text,
            "invalid args `printerName` for command `print_raw_image`: command print_raw_image missing required key "
            "printerName");

  // With two keys missing, the error names labelWidthMm, not offsetYMm.
  json two_missing = args();
  two_missing.erase("labelWidthMm");
  two_missing.erase("offsetYMm");
  out = call("print_raw_image_cross_platform", two_missing);
  EXPECT_THAT(out.text, ::testing::StartsWith("invalid args `labelWidthMm` for command `print_raw_image_cross_platform`"));

  // A number given as text is refused, not converted.
  json text_width = args();
  text_width["labelWidthMm"] = "50";
  out = call("print_raw_image", text_width);
  EXPECT_THAT(out.text, ::testing::StartsWith("invalid args `labelWidthMm` for command `print_raw_image`: "));

  // A fractional dpi is refused, not rounded to a whole number.
  json fractional_dpi = args();
  fractional_dpi["dpi"] = 300.5;
  out = call("print_raw_image", fractional_dpi);
  EXPECT_THAT(out.text, ::testing::StartsWith("invalid args `dpi` for command `print_raw_image`: "));

  json bad_turn = args();
  bad_turn["rotate90"] = "yes";
  out = call("print_raw_image_cross_platform", bad_turn);
  EXPECT_THAT(out.text, ::testing::StartsWith("invalid args `rotate90` for command `print_raw_image_cross_platform`"));

  // Covers all five calls above: bad arguments are turned away before the spooler is reached.
  EXPECT_TRUE(spooler_.calls().empty());
}

TEST_F(RawImageCommands, TurnOnlyWhereAskedAndAnswerNull) {
  struct Case {
    const char* command;
    json rotate;  // null: key absent
    // Needed beside rotate because a JSON null is itself a tested value: the key can be present
    // and null, or missing altogether.
    bool absent;
    int32_t printed_width;
  };
  // The picture is 406 x 203, so a drawn width of 203 means it was turned and 406 that it was not.
  // For the cross-platform command, null and a missing key both count as false.
  const Case cases[] = {
      {"print_raw_image", true, false, 406},  // never turns
      {"print_raw_image", nullptr, true, 406},
      {"print_raw_image_cross_platform", true, false, 203},
      {"print_raw_image_cross_platform", false, false, 406},
      {"print_raw_image_cross_platform", nullptr, false, 406},
      {"print_raw_image_cross_platform", nullptr, true, 406},
  };
  for (const Case& c : cases) {
    // The spooler is shared by all the cases; without this the count of one draw below would fail
    // from the second case on.
    spooler_.draws.clear();
    json a = args();
    if (!c.absent) a["rotate90"] = c.rotate;
    const auto out = call(c.command, a);
    ASSERT_TRUE(out.ok) << c.command << ": " << out.text;
    EXPECT_EQ(out.text, "null");
    ASSERT_EQ(spooler_.draws.size(), 1u);
    EXPECT_EQ(spooler_.draws[0].width, c.printed_width) << c.command << " rotate90=" << c.rotate;
  }
}

TEST_F(RawImageCommands, ValuesArePassedOnForTheDriverToJudge) {
  json a = args();
  // An empty string is a valid argument, so the call passes argument decoding and fails with the
  // same text the print entry gives, without the "invalid args" prefix.
  a["printerName"] = "";
  auto out = call("print_raw_image", a);
  EXPECT_EQ(out.text, "Printer name is empty");

  a = args();
  a.erase("dpi");  // the printer's own resolution: drawn at the picture's size
  a["labelWidthMm"] = 50;
  out = call("print_raw_image", a);
  ASSERT_TRUE(out.ok) << out.text;
  // Paper width is recorded in tenths of a millimetre: 50 mm gives 500. back() is used because
  // draws and setups add up across the calls in this test.
  EXPECT_EQ(spooler_.page_setups.back().paper_width_tenths, 500);
  EXPECT_EQ(spooler_.draws.back().dest.width, 406);

  a = args();
  // This name passes the empty-name check and fails only when the printer is opened; the spooler's
  // reason follows the "Failed to open printer: " prefix.
  a["printerName"] = "NoSuchPrinter";
  out = call("print_raw_image_cross_platform", a);
  EXPECT_EQ(out.text, "Failed to open printer: no such print queue");
}

}  // namespace
}  // namespace vorpin
