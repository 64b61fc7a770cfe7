// The protocol print command through the dispatcher: the payload record,
// the roads by protocol, the quarter turn, copies and the order of checks,
// with a recording spooler and page printer.
#include <gtest/gtest.h>

#include "fake_spooler.h"
#include "label_job_decoder.h"
#include "printing/picture_text.h"
#include "printing/protocol/protocol_print.h"
#include "test_png.h"
#include "test_support.h"

namespace vorpin {
namespace {

using testing::decode_job;
using testing::DecodedJob;
using testing::FakeSpooler;
using testing::Harness;
using testing::Language;

// A picture whose every pixel is told apart: grey level from x and y.
testing::PngRecipe distinct_png(uint32_t w, uint32_t h) {
  // Samples go in row by row, so pixel (x, y) sits at samples[y * w + x], the index the turn tests
  // use. Levels wrap at 256: in the 6 x 4 picture all 24 differ, for example (5, 1) gives 185 +
  // 101 = 286, stored as 30. In larger pictures they repeat, since a step of 256 in x gives the
  // same level again.
  testing::PngRecipe s = testing::png_recipe(w, h, PNG_COLOR_TYPE_GRAY, 8, {});
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) s.samples.push_back(static_cast<uint8_t>((x * 37 + y * 101) % 256));
  return s;
}

// Encoded once and returned by reference, so every test that uses it sends the same text. The
// tests rely on its size: 6 pixels fit in one byte per row, and there are 4 rows.
const std::string& small_picture_text() {
  static const std::string text = testing::data_url(testing::make_png(distinct_png(6, 4)));
  return text;
}

// A payload for a 60 x 40 mm label, offsets 2 and 5 mm, then `changes`
// applied (a null value removes the key).
json payload(const json& changes = json::object()) {
  // A complete, accepted record with every key set, so a test changes just what it is about. The
  // 60 x 40 shape and the unequal offsets matter: a forgotten or doubled quarter turn shows up in
  // the sizes and positions.
  json p = {{"printerName", "Label Printer"}, {"imageData", small_picture_text()},
            {"width", 60.0},                   {"height", 40.0},
            {"offsetX", 2.0},                  {"offsetY", 5.0},
            {"copies", 1},                     {"dpi", 203},
            {"protocol", "TSPL"},              {"rotate90", false},
            {"printDepth", 12}};
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    // Because null means "remove" here, this helper can't produce a key whose value is null. Cases
    // that need a real null are written out as JSON text or in the array form.
    if (it->is_null()) {
      p.erase(it.key());
    } else {
      // Assignment also adds keys that the base record lacks, which is how a test puts in an
      // unknown key.
      p[it.key()] = *it;
    }
  }
  return p;
}

// One dispatcher with one recording spooler, which stands in for both the raw job layer and the
// page printers. The spooler is declared before the harness because the harness is given its
// address, and members are built in declaration order. Tests make a new one for each case so that
// records don't add up across cases.
struct Printing {
  FakeSpooler spooler;
  Harness harness{PlatformServices{.spooler = &spooler, .page_printers = &spooler}};

  testing::CallOutcome print(const json& p) {
    return harness.call("print_label_protocol", CallBody::from_json(json{{"payload", p}}));
  }
  // Takes the body as text, so the command's own reading of the JSON is tested as well. It also
  // keeps number forms such as 1e2 exactly as written.
  testing::CallOutcome print_text(const std::string& body) { return harness.call_json("print_label_protocol", body); }
  // Documents started: raw jobs and driver prints.
  size_t calls() const { return spooler.raw_jobs.size() + spooler.documents.size(); }
  // Throws when no raw job was recorded, so callers check the number of raw jobs or the success of
  // the print first.
  const FakeSpooler::RawJobRecord& raw() const { return spooler.raw_jobs.at(0); }

  // The padded and the empty name are real queues here. A test can then tell a name that is passed
  // on unchanged from one that was trimmed or refused.
  Printing() { spooler.printers = {"Label Printer", "  Zebra  ", ""}; }
};

std::string text_of(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// --- the payload record ------------------------------------------------------

TEST(ProtocolPrint, RefusedPayloadsPrintNothing) {
  // Every refusal starts with this text, even when the payload key itself is missing; just the
  // reason after it varies.
  const std::string prefix = "invalid args `payload` for command `print_label_protocol`: ";
  // With both copies and protocol removed, copies is the one reported, in line with the array
  // form, where it stands seventh and protocol ninth. Whole numbers are judged by how they are
  // written: 1e2 is refused as a floating point although its value is 100, and 3000000000 is
  // refused because it exceeds 2147483647. Null is refused for width, but the array form takes it
  // for dpi, rotate90 and printDepth.
  const struct {
    std::string body;
    std::string reason;
  } cases[] = {
      {R"({})", "command print_label_protocol missing required key payload"},
      {R"({"payload":null})", "invalid type: null, expected struct ProtocolPrintPayload"},
      {R"({"payload":"x"})", "invalid type: string \"x\", expected struct ProtocolPrintPayload"},
      {R"({"payload":{}})", "missing field `printerName`"},
      {json{{"payload", payload({{"copies", nullptr}})}}.dump(), "missing field `copies`"},
      {json{{"payload", payload({{"protocol", nullptr}, {"copies", nullptr}})}}.dump(), "missing field `copies`"},
      {json{{"payload", payload({{"copies", 2.5}})}}.dump(), "invalid type: floating point `2.5`, expected i32"},
      {R"({"payload":{"printerName":"p","imageData":"d,AA==","width":1,"height":1,"offsetX":0,"offsetY":0,)"
       R"("copies":1e2,"protocol":"zpl"}})",
       "invalid type: floating point `100.0`, expected i32"},
      {json{{"payload", payload({{"copies", 3000000000LL}})}}.dump(), "invalid value: integer `3000000000`, expected i32"},
      {json{{"payload", payload({{"dpi", 96.5}})}}.dump(), "invalid type: floating point `96.5`, expected i32"},
      {json{{"payload", payload({{"printDepth", "12"}})}}.dump(), "invalid type: string \"12\", expected i32"},
      {json{{"payload", payload({{"width", "60"}})}}.dump(), "invalid type: string \"60\", expected f64"},
      {json{{"payload", payload({{"rotate90", 1}})}}.dump(), "invalid type: integer `1`, expected a boolean"},
      {json{{"payload", payload({{"protocol", 5}})}}.dump(), "invalid type: integer `5`, expected a string"},
      {R"({"payload":{"printerName":"p","imageData":"d,AA==","width":null,"height":1,"offsetX":0,"offsetY":0,)"
       R"("copies":1,"protocol":"zpl"}})",
       "invalid type: null, expected f64"},
      {R"({"payload":["p","d,AA==",1,1,0,0,1,null,"zpl",null]})",
       "invalid length 10, expected struct ProtocolPrintPayload with 11 elements"},
      {R"({"payload":["p","d,AA==",1,1,0,0,1,null,"zpl",null,null,null]})",
       "invalid length 12, expected fewer elements in array"},
      {R"({"payload":[]})", "invalid length 0, expected struct ProtocolPrintPayload with 11 elements"},
      {R"({"payload":["p","d,AA==",1,1,0,0,1.5,null,"zpl",null,null]})",
       "invalid type: floating point `1.5`, expected i32"},
  };
  for (const auto& c : cases) {
    Printing p;
    const auto out = p.print_text(c.body);
    // The command must be recognised, so that the failure below comes from its arguments and not
    // from an unknown command name.
    ASSERT_TRUE(out.handled);
    EXPECT_FALSE(out.ok) << c.body;
    EXPECT_EQ(out.text, prefix + c.reason) << c.body;
    EXPECT_EQ(p.calls(), 0u) << c.body;
  }
}

TEST(ProtocolPrint, AcceptedPayloadFormsAndDefaults) {
  // Uses EXPECT and an empty result, because a fatal gtest assertion can't be used in a function
  // that returns a value. With no job recorded, the later line checks simply fail instead of raw()
  // throwing.
  const auto tspl_lines = [](const Printing& p) {
    EXPECT_EQ(p.spooler.raw_jobs.size(), 1u);
    return p.spooler.raw_jobs.empty() ? std::vector<std::string>{} : decode_job(Language::tspl, p.raw().bytes).lines;
  };
  // Compares whole lines. The BITMAP texts therefore end at the comma after the mode, where the
  // decoder cuts the line off before the picture bytes.
  const auto has = [](const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  {
    // The 11-element array form, nulls for the optional ones: dpi 203, depth 12, no turn.
    Printing p;
    // The values are taken by position: name, picture, width, height, both offsets, copies, dpi,
    // protocol, rotate90, printDepth. All eleven places must be filled, so an optional one is left
    // out with null.
    const json arr = json::array({"Label Printer", small_picture_text(), 60, 40, 2, 5, 1, nullptr, "tspl", nullptr,
                                  nullptr});
    const auto out = p.print(arr);
    ASSERT_TRUE(out.ok) << out.text;
    EXPECT_EQ(out.text, "null");
    const auto lines = tspl_lines(p);
    EXPECT_TRUE(has(lines, "SIZE 60.00 mm,40.00 mm"));
    EXPECT_TRUE(has(lines, "DENSITY 8"));
    EXPECT_TRUE(has(lines, "BITMAP 16,40,1,4,0,"));  // 2 and 5 mm at 203 dpi; 6 x 4 unturned
  }
  {
    // The optional keys absent, an unknown key present, lengths as integers.
    Printing p;
    // The three nulls remove their keys, so this covers absent keys where the block above covers
    // explicit nulls. The repeated dpi entry changes nothing, as both ask for the same removal.
    const auto out = p.print(payload({{"dpi", nullptr},
                                      {"rotate90", nullptr},
                                      {"printDepth", nullptr},
                                      {"comment", "ignored"},
                                      {"width", 60},
                                      {"dpi", nullptr}}));
    ASSERT_TRUE(out.ok) << out.text;
    const auto lines = tspl_lines(p);
    EXPECT_TRUE(has(lines, "SIZE 60.00 mm,40.00 mm"));
    EXPECT_TRUE(has(lines, "DENSITY 8"));
    EXPECT_TRUE(has(lines, "BITMAP 16,40,1,4,0,"));
  }
  {
    // dpi and depth as given.
    Printing p;
    // At 300 dpi the offsets become 2 / 25.4 * 300 = 23.6, so 24 dots, and 5 / 25.4 * 300 = 59.06,
    // so 59. The bitmap is still 1 byte by 4 rows: on this road the resolution moves the picture
    // but does not scale it.
    ASSERT_TRUE(p.print(payload({{"dpi", 300}, {"printDepth", 15}})).ok);
    const auto lines = tspl_lines(p);
    EXPECT_TRUE(has(lines, "DENSITY 12"));
    EXPECT_TRUE(has(lines, "BITMAP 24,59,1,4,0,"));
  }
}

// --- roads -------------------------------------------------------------------

enum class Road { raw_epl, raw_zpl, raw_cpcl, raw_tspl, driver };

// The road a print took, from what the printer layer saw: a raw job of a
// language, or a driver document.
Road road_taken(const Printing& p) {
  // A raw job has to agree twice, in its opening bytes and in the language it was labelled with.
  // One that fits none of the first three pairs must be labelled tspl, so for example ZPL bytes
  // under a wrong label fail the check instead of passing unnoticed.
  if (!p.spooler.raw_jobs.empty()) {
    const std::string job = text_of(p.raw().bytes);
    const std::string& language = p.raw().language;
    if (job.rfind("N\r\n", 0) == 0 && language == "epl") return Road::raw_epl;
    if (job.rfind("^XA", 0) == 0 && language == "zpl") return Road::raw_zpl;
    if (job.rfind("! 0 ", 0) == 0 && language == "cpcl") return Road::raw_cpcl;
    EXPECT_EQ(language, "tspl");
    return Road::raw_tspl;
  }
  // Exactly one document with this title is expected. The direct and the fallback driver roads
  // both end here, so this function does not tell them apart.
  EXPECT_EQ(p.spooler.documents, std::vector<std::string>{"Address Label Print"});
  return Road::driver;
}

TEST(ProtocolPrint, ProtocolChoosesTheRoadIgnoringAsciiCase) {
  // The name must match in full once ASCII case is ignored. Nothing is trimmed, so a blank before
  // or after "zpl" sends the print to the driver, as an empty or unknown name does. The last entry
  // gives its length explicitly to keep the trailing NUL, which also prevents a match.
  const struct {
    std::string protocol;
    Road road;
  } cases[] = {
      {"zpl", Road::raw_zpl},
      {"ZPL", Road::raw_zpl},
      {"zPl", Road::raw_zpl},
      {"EPL", Road::raw_epl},
      {"epl", Road::raw_epl},
      {"CPCL", Road::raw_cpcl},
      {"cpcl", Road::raw_cpcl},
      {"TSPL", Road::raw_tspl},
      {"Tspl", Road::raw_tspl},
      {"windows_printing", Road::driver},
      {"WINDOWS_PRINTING", Road::driver},
      {"macos_printing", Road::driver},
      {"MacOS_Printing", Road::driver},
      {"zpl ", Road::driver},
      {" zpl", Road::driver},
      {"", Road::driver},
      {"pdf", Road::driver},
      {"windows printing", Road::driver},
      {"\xEF\xBD\x9Apl", Road::driver},  // a full-width z is no ASCII letter
      {std::string("zpl\0", 4), Road::driver},
  };
  for (const auto& c : cases) {
    Printing p;
    // The turn is switched on so that each road is also run with it; the test itself checks just
    // the choice of road.
    const auto out = p.print(payload({{"protocol", c.protocol}, {"rotate90", true}}));
    ASSERT_TRUE(out.ok) << "'" << c.protocol << "': " << out.text;
    // Fatal on purpose: road_taken looks at the first raw job and would not notice a driver
    // document printed besides it.
    ASSERT_EQ(p.calls(), 1u) << c.protocol;
    EXPECT_EQ(road_taken(p), c.road) << "'" << c.protocol << "'";
  }
}

TEST(ProtocolPrint, RawRoadHandsOverTheJobAndTheLabelForm) {
  Printing p;
  ASSERT_TRUE(p.print(payload({{"protocol", "ZPL"}, {"printerName", "  Zebra  "}})).ok);
  ASSERT_EQ(p.spooler.raw_jobs.size(), 1u);
  EXPECT_EQ(p.spooler.opened, std::vector<std::string>{"  Zebra  "});  // unchanged
  const auto& sent = p.raw();
  EXPECT_EQ(sent.title, "Label Designer Print");
  // Paper sizes are in tenths of a millimetre, so 60 mm is 600.
  EXPECT_EQ(sent.setup.paper_width_tenths, 600);
  EXPECT_EQ(sent.setup.paper_length_tenths, 400);
  EXPECT_TRUE(sent.setup.landscape);  // wider than high
  // The job has to end right at the closing command, with no line break or other byte after it.
  EXPECT_EQ(text_of(sent.bytes).substr(text_of(sent.bytes).size() - 3), "^XZ");

  // Landscape is decided on the label as printed, after the turn: 60 x 40 turned is 40 x 60 and so
  // upright. A square label counts as upright too, since the width must be strictly greater.
  const struct {
    double w, h;
    bool rotate;
    bool landscape;
  } forms[] = {{60, 40, false, true}, {60, 40, true, false}, {50, 50, false, false}, {40, 60, false, false}};
  for (const auto& f : forms) {
    Printing q;
    ASSERT_TRUE(q.print(payload({{"width", f.w}, {"height", f.h}, {"rotate90", f.rotate}})).ok);
    ASSERT_EQ(q.spooler.raw_jobs.size(), 1u);
    EXPECT_EQ(q.raw().setup.landscape, f.landscape) << f.w << "x" << f.h << " " << f.rotate;
  }
}

TEST(ProtocolPrint, RawLayerFailureIsTheReply) {
  Printing p;
  // The name is not in the fixture's printer list, so opening it fails. The spooler's message has
  // to come back unaltered as the reply.
  const auto out = p.print(payload({{"printerName", "NoSuchPrinter"}, {"protocol", "epl"}}));
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text, "Failed to open printer 'NoSuchPrinter': no such print queue");
  EXPECT_TRUE(p.spooler.raw_jobs.empty());

  // An empty name is not judged here: it reaches the spooler.
  Printing q;
  ASSERT_TRUE(q.print(payload({{"printerName", ""}, {"protocol", "cpcl"}})).ok);
  ASSERT_EQ(q.spooler.raw_jobs.size(), 1u);
  EXPECT_EQ(q.spooler.opened, std::vector<std::string>{""});
}

// --- the quarter turn --------------------------------------------------------------

TEST(ProtocolPrint, QuarterTurnReachesTheBuilderOnANonSquarePicture) {
  // 480 x 320 pixels for a 60 x 40 mm label, offsets 2 and 5 mm.
  const testing::PngRecipe recipe = distinct_png(480, 320);
  Printing p;
  const auto out = p.print(payload({{"imageData", testing::data_url(testing::make_png(recipe))}, {"rotate90", true}}));
  ASSERT_TRUE(out.ok) << out.text;
  ASSERT_EQ(p.spooler.raw_jobs.size(), 1u);
  // The paper is turned together with the picture, so width and length are swapped here against
  // the payload.
  EXPECT_EQ(p.raw().setup.paper_width_tenths, 400);
  EXPECT_EQ(p.raw().setup.paper_length_tenths, 600);

  const DecodedJob d = decode_job(Language::tspl, p.raw().bytes);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.lines.at(0), "SIZE 40.00 mm,60.00 mm");
  EXPECT_EQ(d.x, 40);  // OX = 5 mm
  EXPECT_EQ(d.y, 16);  // OY = 2 mm
  ASSERT_EQ(d.row_bytes, 40u);  // 320 pixels wide
  ASSERT_EQ(d.rows, 480u);
  // New pixel (nx, ny) is old pixel (ny, 319 - nx).
  size_t wrong = 0;
  for (size_t ny = 0; ny < 480; ++ny)
    for (size_t nx = 0; nx < 320; ++nx) {
      // The turn is clockwise: new (0, 0) reads old (0, 319), the bottom left corner, and new
      // (319, 0) reads old (0, 0). The old rows are 480 samples long, hence the factor.
      const uint8_t old = recipe.samples[(319 - nx) * 480 + ny];
      // A dot is printed for levels up to 128 and left blank from 129 on. Mismatches are counted
      // rather than expected one by one, because a wrong turn would otherwise report up to 153600
      // failures.
      wrong += d.dot(nx, ny) != (old < 129);
    }
  EXPECT_EQ(wrong, 0u);
}

TEST(ProtocolPrint, QuarterTurnOnTheDriverRoads) {
  // Direct (the driver road turns the picture) and fallback (the picture
  // turned first, sent on as a new PNG, not turned again) print the same
  // page: 40 x 60 mm, the offsets swapped, the picture turned once.
  const testing::PngRecipe recipe = distinct_png(6, 4);
  const std::string text = testing::data_url(testing::make_png(recipe));
  // The first name takes the direct road and the second the fallback. Both run through the same
  // expectations, so a picture turned twice or not at all on one of them would fail.
  for (const char* protocol : {"windows_printing", "other"}) {
    Printing p;
    ASSERT_TRUE(p.print(payload({{"protocol", protocol}, {"rotate90", true}, {"imageData", text}})).ok) << protocol;
    ASSERT_EQ(p.spooler.draws.size(), 1u) << protocol;
    EXPECT_EQ(p.spooler.opened, std::vector<std::string>{"Label Printer"});
    EXPECT_EQ(p.spooler.page_setups.at(0).paper_width_tenths, 400) << protocol;
    EXPECT_EQ(p.spooler.page_setups.at(0).paper_length_tenths, 600) << protocol;
    const auto& d = p.spooler.draws[0];
    // The drawing carries the turned picture at its own 4 x 6 pixels; scaling is expressed only by
    // the destination. That gives 4 * 300 / 203 = 5.9, so 6 dots, by 6 * 300 / 203 = 8.9, so 9
    // dots.
    ASSERT_EQ(d.width, 4) << protocol;
    ASSERT_EQ(d.height, 6) << protocol;
    // At 300 dpi from 203: 6 x 9 dots, centred on 1200 x 600, moved 5 mm
    // (59 dots) right and 2 mm (24 dots) down.
    EXPECT_EQ(d.dest.x, 59 + (1200 - 6) / 2) << protocol;
    // The halving is integer division: (600 - 9) / 2 is 295, so the picture starts at 24 + 295 =
    // 319.
    EXPECT_EQ(d.dest.y, 24 + (600 - 9) / 2) << protocol;
    EXPECT_EQ(d.dest.width, 6) << protocol;
    EXPECT_EQ(d.dest.height, 9) << protocol;
    // Drawn pixels take four bytes each, and the first is compared with the grey level. In the
    // index the inner 4 is the turned width and the outer 4 the bytes per pixel. The source index
    // is the same clockwise turn as above, with rows of 6.
    for (size_t ny = 0; ny < 6; ++ny)
      for (size_t nx = 0; nx < 4; ++nx)
        EXPECT_EQ(d.pixels[(ny * 4 + nx) * 4], recipe.samples[(3 - nx) * 6 + ny]) << protocol << nx << "," << ny;
  }
}

TEST(ProtocolPrint, NoTurnWhenRotateIsNullOrFalse) {
  for (const json& rotate : {json(nullptr), json(false)}) {
    // The null case ends up as a missing key, because payload() removes keys set to null.
    const json change = rotate.is_null() ? json{{"rotate90", nullptr}} : json{{"rotate90", false}};
    Printing direct, fallback, raw;
    json to_direct = payload(change), to_fallback = payload(change);
    to_direct["protocol"] = "macos_printing";
    to_fallback["protocol"] = "x";
    ASSERT_TRUE(direct.print(to_direct).ok);
    ASSERT_TRUE(fallback.print(to_fallback).ok);
    // The protocol is left at the base record's TSPL, which makes this the raw road beside the two
    // driver ones.
    ASSERT_TRUE(raw.print(payload(change)).ok);
    for (const Printing* p : {&direct, &fallback}) {
      ASSERT_EQ(p->spooler.draws.size(), 1u);
      EXPECT_EQ(p->spooler.draws[0].width, 6);
      EXPECT_EQ(p->spooler.page_setups.at(0).paper_width_tenths, 600);
    }
    EXPECT_EQ(decode_job(Language::tspl, raw.raw().bytes).lines.at(0), "SIZE 60.00 mm,40.00 mm");
  }
}

// --- copies ------------------------------------------------------------------

TEST(ProtocolPrint, CopiesAreJobsOfOneDrawingOrGoInsideTheJob) {
  // Counts below 1 print one copy on either road: -3 gives one driver copy, or P1 in EPL. On the
  // raw road the count is a command inside a single job, so three copies are still one raw job.
  const struct {
    const char* protocol;
    int copies;
    int driver_copies;      // of the one driver document; 0: the raw road
    const char* copy_line;  // on the raw road
  } cases[] = {
      {"windows_printing", 0, 1, nullptr}, {"windows_printing", 1, 1, nullptr}, {"windows_printing", -3, 1, nullptr},
      {"windows_printing", 3, 3, nullptr}, {"fallback", 3, 3, nullptr},         {"fallback", -1, 1, nullptr},
      {"ZPL", 3, 0, "^PQ3"},               {"ZPL", 0, 0, "^PQ1"},               {"EPL", -3, 0, "P1"},
      {"TSPL", 3, 0, "PRINT 3"},
  };
  for (const auto& c : cases) {
    Printing p;
    const auto out = p.print(payload({{"protocol", c.protocol}, {"copies", c.copies}}));
    ASSERT_TRUE(out.ok) << out.text;
    if (c.driver_copies > 0) {
      // The queue looked up and the label drawn once, whatever the copies.
      EXPECT_EQ(p.spooler.opened.size(), 1u) << c.protocol << " " << c.copies;
      EXPECT_EQ(p.spooler.draws.size(), 1u) << c.protocol << " " << c.copies;
      EXPECT_EQ(p.spooler.document_copies, std::vector<int>{c.driver_copies}) << c.protocol << " " << c.copies;
    } else {
      EXPECT_TRUE(p.spooler.documents.empty()) << c.protocol;
      ASSERT_EQ(p.spooler.raw_jobs.size(), 1u);
      // The decoder has to be told the language, and it is derived from the protocol name. A new
      // raw protocol in the table needs its own branch, or its job would be decoded as TSPL.
      const Language l = std::string(c.protocol) == "ZPL" ? Language::zpl
                         : std::string(c.protocol) == "EPL" ? Language::epl
                                                            : Language::tspl;
      const auto lines = decode_job(l, p.raw().bytes).lines;
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.copy_line), lines.end()) << c.protocol << " " << c.copies;
    }
  }
}

TEST(ProtocolPrint, ARefusedHandOverOfTheCopiesIsOneFailure) {
  for (const char* protocol : {"windows_printing", "fallback"}) {
    Printing p;
    // The failure is set at the end of the document, after the drawing has been made. One document
    // and one drawing despite three copies show that the copies are not sent one after another and
    // that nothing is retried.
    p.spooler.failures["finish_document"] = {{PrintFailureKind::kRefused, "", 0x506}};
    const auto out = p.print(payload({{"protocol", protocol}, {"copies", 3}}));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, "Failed to start print job: the print scheduler refused the request");
    EXPECT_EQ(p.spooler.documents.size(), 1u) << protocol;
    EXPECT_EQ(p.spooler.draws.size(), 1u) << protocol;
  }
}

// --- bad input and the order of checks ------------------------------------------------

TEST(ProtocolPrint, BadPicturesByRoad) {
  // Valid base64 of a valid PNG but without the "data:...," part in front, so the missing comma
  // alone causes the refusal.
  const std::string no_comma = testing::base64(testing::make_png(distinct_png(2, 2)));
  const std::string not_png = "data:image/png;base64," + testing::base64({'h', 'e', 'l', 'l', 'o'});
  const std::string zero_wide = testing::data_url(testing::png_header_only(0, 4, 8, PNG_COLOR_TYPE_GRAY));
  // 100000 x 100000 is ten thousand million pixels, far above the limit of 536870912 bytes even at
  // one byte each.
  const std::string huge = testing::data_url(testing::png_header_only(100000, 100000, 8, PNG_COLOR_TYPE_GRAY));
  const struct {
    std::string image;
    std::string protocol;
    std::string error;
  } cases[] = {
      {no_comma, "ZPL", "Invalid base64 image data"},
      {no_comma, "other", "Invalid base64 image data"},
      {no_comma, "windows_printing", "Invalid base64 image data"},  // judged by the driver road itself
      {"data:image/png;base64,!!!!", "EPL", "Base64 Decode Error: Invalid byte 33, offset 0."},
      {"data:image/png;base64,!!!!", "", "Base64 Decode Error: Invalid byte 33, offset 0."},
      {not_png, "CPCL", "Image Load Error: The image format could not be determined"},
      {not_png, "zpl ", "Image Load Error: The image format could not be determined"},
      {not_png, "macos_printing", "Image Load Error: The image format could not be determined"},
      {zero_wide, "TSPL", "Image Load Error: Format error decoding PNG: Invalid IHDR data"},
      {huge, "EPL", "Image Load Error: Memory limit exceeded: a 100000 x 100000 picture needs more than 536870912 bytes"},
  };
  for (const auto& c : cases) {
    Printing p;
    const auto out = p.print(payload({{"imageData", c.image}, {"protocol", c.protocol}}));
    EXPECT_FALSE(out.ok) << c.protocol;
    EXPECT_EQ(out.text, c.error) << c.protocol;
    // Stricter than the fixture's calls(), which counts just raw jobs and documents: here not even
    // a printer may have been looked up.
    EXPECT_TRUE(p.spooler.calls().empty()) << c.protocol;  // nothing reaches the spooler
  }
}

TEST(ProtocolPrint, WithoutAPrinterLayerTheReplySaysSo) {
  const struct {
    std::string protocol;
    std::string image;
    std::string error;
  } cases[] = {
      {"ZPL", small_picture_text(), kNoRawJobLayer},
      {"tspl", small_picture_text(), kNoRawJobLayer},
      {"windows_printing", small_picture_text(), kNoDriverLayer},
      {"other", small_picture_text(), kNoDriverLayer},
      // the picture is judged before the missing layer
      {"ZPL", "no comma", "Invalid base64 image data"},
      {"other", "no comma", "Invalid base64 image data"},
  };
  for (const auto& c : cases) {
    // The fixture can't serve here because it always supplies a spooler, so a bare harness is
    // used.
    Harness h;  // no platform services at all
    const auto out = h.call("print_label_protocol",
                            CallBody::from_json(json{{"payload", payload({{"protocol", c.protocol}, {"imageData", c.image}})}}));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.error) << c.protocol;
  }
}

// Calls the command's function directly with a filled record, past the JSON reading and the
// dispatcher.
TEST(ProtocolPrint, NanAndNegativeValuesAreHandedOnNotRefused) {
  // JSON cannot carry NaN; the command body takes it from other callers.
  FakeSpooler spooler;
  spooler.printers = {"Label Printer"};
  Runtime runtime{1, 1};
  PlatformServices services{.spooler = &spooler, .page_printers = &spooler};
  ProtocolPrintPayload p;
  p.printerName = "Label Printer";
  p.imageData = small_picture_text();
  p.width = std::nan("");
  p.height = -40;
  p.offsetX = std::nan("");
  p.offsetY = -5;
  p.copies = -2;
  p.dpi = 300;
  p.printDepth = -1;
  p.protocol = "epl";
  ASSERT_TRUE(run_protocol_print(p, services, runtime));
  ASSERT_EQ(spooler.raw_jobs.size(), 1u);
  EXPECT_FALSE(spooler.raw_jobs[0].setup.landscape);
  const auto lines = decode_job(Language::epl, spooler.raw_jobs[0].bytes).lines;
  // Each value falls back to its lowest usable one: NaN and -40 mm become a label of 1 by 1 dot
  // (q1, Q1), NaN and -5 mm offsets become 0,0, -2 copies become P1, and depth -1 becomes D2. The
  // picture keeps its 1 byte by 4 rows.
  EXPECT_EQ(lines, (std::vector<std::string>{"N", "q1", "Q1,24", "D2", "GW0,0,1,4,", "P1"}));

  // A source resolution of 0 or below is the printer's: the picture is drawn
  // at its own size; the lengths get the 1 mm floor.
  p.protocol = "windows_printing";
  // The same record and spooler are used again. The raw print above made no drawing, so exactly
  // one is expected after this call. At 203 dpi the picture would have grown to about 9 x 6 dots;
  // here it stays 6 x 4.
  p.dpi = -300;
  ASSERT_TRUE(run_protocol_print(p, services, runtime));
  ASSERT_EQ(spooler.draws.size(), 1u);
  EXPECT_EQ(spooler.draws[0].dest.width, 6);
  EXPECT_EQ(spooler.draws[0].dest.height, 4);
  // The NaN width and the negative height both end at the floor of 1 mm, which is 10 tenths.
  EXPECT_EQ(spooler.page_setups.at(0).paper_width_tenths, 10);
  EXPECT_EQ(spooler.page_setups.at(0).paper_length_tenths, 10);
}

}  // namespace
}  // namespace vorpin
