// The label job builders: exact jobs, the shared frame's rules, and every
// job read back into dots by an independent decoder.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <random>

#include "label_job_decoder.h"
#include "printing/picture_text.h"
#include "printing/png/quarter_turn.h"
#include "printing/protocol/label_jobs.h"
#include "printing/protocol/mono_bitmap.h"
#include "printing/protocol/threshold_kernels.h"
#include "test_png.h"

namespace vorpin {
namespace {

using testing::decode_job;
using testing::DecodedJob;
using testing::Language;
using testing::language_name;

constexpr Language kLanguages[] = {Language::epl, Language::zpl, Language::cpcl, Language::tspl};

Result<JobBytes> build(Language l, const LabelPicture& p, double w, double h, double ox, double oy, int32_t dpi,
                       int32_t depth, int32_t copies) {
  switch (l) {
    case Language::epl:
      return build_epl({p, w, h, ox, oy, dpi, depth, copies});
    case Language::zpl:
      return build_zpl({p, w, h, ox, oy, dpi, depth, copies});
    case Language::cpcl:
      return build_cpcl({p, w, h, ox, oy, dpi, depth, copies});
    case Language::tspl:
      return build_tspl({p, w, h, ox, oy, dpi, depth, copies});
  }
  return Error{"?"};
}

JobBytes job_of(std::string_view s) { return {s.begin(), s.end()}; }
std::string text_of(const JobBytes& j) { return {j.begin(), j.end()}; }

// Hex dump of the first difference, for failures on binary jobs.
std::string first_difference(const JobBytes& got, const JobBytes& want) {
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  char buf[160];
  std::snprintf(buf, sizeof buf, "sizes %zu/%zu, first difference at %zu: got %02X want %02X", got.size(),
                want.size(), i, i < got.size() ? got[i] : 0, i < want.size() ? want[i] : 0);
  return buf;
}

Picture grey_picture(uint32_t w, uint32_t h, std::vector<uint8_t> pixels) {
  return Picture{w, h, PixelLayout::grey, 8, std::move(pixels)};
}

// --- the example label: 50 x 30 mm at 203 dpi, 400 x 240 pixels ------------

// Left half black, right half white.
Picture half_black_picture() {
  std::vector<uint8_t> px(400 * 240);
  for (size_t y = 0; y < 240; ++y)
    for (size_t x = 0; x < 400; ++x) px[y * 400 + x] = x < 200 ? 0 : 255;
  return grey_picture(400, 240, std::move(px));
}

// 240 rows of 50 bytes: 25 of `left`, 25 of `right`.
std::string half_rows(char left, char right) {
  std::string row = std::string(25, left) + std::string(25, right);
  std::string all;
  for (int i = 0; i < 240; ++i) all += row;
  return all;
}

std::string half_hex(const char* left, const char* right) {
  std::string row;
  for (int i = 0; i < 25; ++i) row += left;
  for (int i = 0; i < 25; ++i) row += right;
  std::string all;
  for (int i = 0; i < 240; ++i) all += row;
  return all;
}

TEST(LabelJobs, ExampleLabelGivesTheExactJobOfEachLanguage) {
  const Picture picture = half_black_picture();
  const std::string raw = half_rows('\x00', '\xFF');    // a set bit is light
  const std::string hex = half_hex("FF", "00");         // a set bit is dark
  ASSERT_EQ(raw.size(), 12000u);
  ASSERT_EQ(hex.size(), 24000u);
  const struct {
    Language language;
    std::string job;
  } cases[] = {
      {Language::epl, "N\r\nq400\r\nQ240,24\r\nD2\r\nGW0,0,50,240," + raw + "\r\nP1\r\n"},
      {Language::zpl, "^XA\r\n^MD5\r\n^PW400\r\n^LL240\r\n^FO0,0\r\n^GFA,12000,12000,50," + hex + "\r\n^PQ1\r\n^XZ"},
      {Language::cpcl, "! 0 200 200 240 1\r\nDENSITY 2\r\nBITMAP 0 0 400 240 " + hex + "\r\nPRINT\r\n"},
      {Language::tspl,
       "SIZE 50.00 mm,30.00 mm\r\nGAP 2 mm, 0 mm\r\nDIRECTION 1\r\nREFERENCE 0, 0\r\nSET TEAR ON\r\nCLS\r\n"
       "DENSITY 8\r\nSPEED 4\r\nBITMAP 0,0,50,240,0," +
           raw + "\r\nPRINT 1\r\n"},
  };
  for (const auto& c : cases) {
    auto job = build(c.language, picture, 50, 30, 0, 0, 203, 12, 1);
    ASSERT_TRUE(job) << language_name(c.language);
    EXPECT_TRUE(job.value() == job_of(c.job))
        << language_name(c.language) << ": " << first_difference(job.value(), job_of(c.job));
  }
}

// --- bitmap bytes of small rows -----------------------------------------------

// The bitmap data of a one-row job, as hex text.
std::string bitmap_hex(Language l, const Picture& p) {
  auto job = build(l, p, 10, 10, 0, 0, 203, 12, 1);
  EXPECT_TRUE(job);
  const std::string text = text_of(job.value());
  std::string marker, end = "\r\n";
  switch (l) {
    case Language::epl:
      marker = "GW0,0,1,1,";
      break;
    case Language::tspl:
      marker = "BITMAP 0,0,1,1,0,";
      break;
    case Language::zpl:
      marker = "^GFA,1,1,1,";
      break;
    case Language::cpcl:
      marker = "BITMAP 0 0 8 1 ";
      break;
  }
  const size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << language_name(l);
  const std::string data = text.substr(at + marker.size(), text.find(end, at + marker.size()) - at - marker.size());
  if (l == Language::zpl || l == Language::cpcl) return data;
  JobBytes hex;
  append_hex_upper(hex, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  return std::string(hex.begin(), hex.end());
}

TEST(LabelJobs, SmallRowsPackByEachLanguagesRule) {
  const struct {
    std::vector<uint8_t> row;
    const char* epl;
    const char* zpl_cpcl;
    const char* tspl;
  } cases[] = {
      // Black, white, black: the five bits after the third pixel are padding;
      // EPL and TSPL set them, so no dot prints past the picture.
      {{0, 255, 0}, "5F", "A0", "5F"},
      // 128 is light for EPL, ZPL and CPCL, dark for TSPL; 127 dark, 129 light everywhere.
      {{128}, "FF", "00", "7F"},
      {{127}, "7F", "80", "7F"},
      {{129}, "FF", "00", "FF"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "00", "FF", "00"},
      {{255, 255, 255, 255, 255, 255, 255, 128}, "FF", "00", "FE"},
  };
  for (const auto& c : cases) {
    const Picture p = grey_picture(static_cast<uint32_t>(c.row.size()), 1, c.row);
    EXPECT_EQ(bitmap_hex(Language::epl, p), c.epl) << int(c.row[0]);
    EXPECT_EQ(bitmap_hex(Language::zpl, p), c.zpl_cpcl) << int(c.row[0]);
    EXPECT_EQ(bitmap_hex(Language::cpcl, p), c.zpl_cpcl) << int(c.row[0]);
    EXPECT_EQ(bitmap_hex(Language::tspl, p), c.tspl) << int(c.row[0]);
  }
}

TEST(MonoBitmap, PacksLeftmostPixelHighAndLeavesPaddingClear) {
  // 11 wide: two bytes a row, five padding bits.
  std::vector<uint8_t> px = {255, 0, 255, 0, 0, 0, 0, 0, 255, 255, 0,   // row 0
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};          // row 1
  const Picture grey{11, 2, PixelLayout::grey, 8, px};
  const MonoBitmap light = pack_picture_rows(grey, 128, false);
  EXPECT_EQ(light.row_bytes, 2u);
  EXPECT_EQ(light.row_count, 2u);
  EXPECT_EQ(light.data, (std::vector<uint8_t>{0xA0, 0xC0, 0x00, 0x00}));
  const MonoBitmap dark = pack_picture_rows(grey, 128, true);
  EXPECT_EQ(dark.data, (std::vector<uint8_t>{0x5F, 0x20, 0xFF, 0xE0}));

  MonoBitmap padded = dark;
  set_padding_bits(padded, 11);
  EXPECT_EQ(padded.data, (std::vector<uint8_t>{0x5F, 0x3F, 0xFF, 0xFF}));  // 0xFF >> 3 = 0x1F on the last bytes

  EXPECT_TRUE(pack_picture_rows(Picture{0, 5, PixelLayout::grey, 8, {}}, 128, false).data.empty());
  EXPECT_TRUE(pack_picture_rows(Picture{5, 0, PixelLayout::grey, 8, {}}, 128, false).data.empty());
}

// The grey level of each pixel of a one-row picture as the packing sees it:
// the highest threshold at which its bit is still set.
std::vector<uint8_t> packed_grey(const Picture& picture) {
  std::vector<uint8_t> grey(picture.width, 0);
  for (int t = 1; t <= 255; ++t) {
    const MonoBitmap b = pack_picture_rows(picture, static_cast<uint8_t>(t), false);
    for (uint32_t x = 0; x < picture.width; ++x) {
      if (b.data[x / 8] & (0x80 >> (x % 8))) grey[x] = static_cast<uint8_t>(t);
    }
  }
  return grey;
}

// GCC 12 at -O2 and above takes the vectors of this table for uninitialised
// when it inlines their copies (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(MonoBitmap, GreyIsTheIntegerLumaWithAlphaDropped) {
  const struct {
    Picture picture;
    std::vector<uint8_t> grey;
  } cases[] = {
      {{1, 1, PixelLayout::grey, 8, {77}}, {77}},
      {{1, 1, PixelLayout::grey_alpha, 8, {77, 0}}, {77}},
      // (1063 R + 3576 G + 361 B) / 5000, rounded down
      {{3, 1, PixelLayout::rgb, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {54, 182, 18}},
      {{1, 1, PixelLayout::rgb, 8, {10, 200, 30}}, {147}},
      // transparent black is black, transparent white is white
      {{2, 1, PixelLayout::rgba, 8, {0, 0, 0, 0, 255, 255, 255, 0}}, {0, 255}},
      // 16-bit: weighted first, then (v + 128) / 257
      {{2, 1, PixelLayout::grey, 16, {0x7F, 0xFF, 0x80, 0x00}}, {127, 128}},
      {{1, 1, PixelLayout::rgba, 16, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}}, {54}},
      {{9, 1, PixelLayout::grey, 8, {0, 1, 126, 127, 128, 129, 200, 254, 255}},
       {0, 1, 126, 127, 128, 129, 200, 254, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(packed_grey(c.picture), c.grey);
}
#pragma GCC diagnostic pop

// The RGBA kernels, SSE2 and (where the processor has it) AVX2, give the
// bits of the luma test for every pixel they do, at the edges of the
// threshold, inverted or not, over white and black runs (which they take
// without sums), grey and random pixels.
TEST(MonoBitmap, RgbaKernelsGiveTheBitsOfTheLumaTest) {
  std::mt19937 rng(71);
  constexpr size_t kWidth = 1000;
  std::vector<uint8_t> row(4 * kWidth);
  for (size_t x = 0; x < kWidth; ++x) {
    const unsigned kind = static_cast<unsigned>(x / 40 % 4);  // runs of white, black, grey, random
    const auto grey = static_cast<uint8_t>(rng());
    for (size_t c = 0; c < 4; ++c) {
      row[4 * x + c] = kind == 0 ? 255 : kind == 1 ? (c == 3 ? 255 : 0) : kind == 2 ? grey : static_cast<uint8_t>(rng());
    }
  }
  const struct {
    const char* name;
    size_t (*pack)(const uint8_t*, size_t, uint32_t, uint8_t, uint8_t*);
    bool runs;
  } kernels[] = {{"SSE2", pack_rgba8_sse2, true},
                 {"AVX2", pack_rgba8_avx2, avx2_kernels_run_here()},
                 {"widest", pack_rgba8_fast, true}};
  for (const uint32_t threshold : {0u, 1u, 127u, 128u, 254u, 255u}) {
    const uint32_t level = threshold * kWeightSum;
    for (const uint8_t flip : {uint8_t{0}, uint8_t{0xFF}}) {
      for (const auto& kernel : kernels) {
        if (!kernel.runs) continue;
        std::vector<uint8_t> bits(kWidth / 8, 0x5A);
        const size_t done = kernel.pack(row.data(), kWidth, level, flip, bits.data());
        const std::string where = std::string(kernel.name) + ", threshold " + std::to_string(threshold);
        ASSERT_GE(done, kWidth - 31) << where;
        ASSERT_EQ(done % 16, 0u) << where;
        for (size_t x = 0; x < done; ++x) {
          const uint8_t* p = &row[4 * x];
          const bool light = kWeightR * p[0] + kWeightG * p[1] + kWeightB * p[2] >= level;
          const bool bit = ((bits[x / 8] >> (7 - x % 8)) & 1u) != 0;
          ASSERT_EQ(bit, light != (flip != 0)) << where << ", pixel " << x;
        }
      }
    }
  }
}

// --- the shared frame ------------------------------------------------------------

TEST(LabelJobs, NumberConversions) {
  // Every byte value, in long runs and a short tail, against printf's digits.
  std::vector<uint8_t> every;
  std::string every_hex;
  for (int round = 0; round < 2; ++round) {
    for (int b = 0; b < 256; ++b) {
      every.push_back(static_cast<uint8_t>(round == 0 ? b : 255 - b));
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", every.back());
      every_hex += digits;
    }
  }
  every.resize(every.size() - 5);
  every_hex.resize(every_hex.size() - 10);
  // Long stretches of zero bytes, as blank labels have.
  std::vector<uint8_t> blank(53, 0);
  blank[40] = 0x5C;
  const std::string blank_hex = std::string(80, '0') + "5C" + std::string(24, '0');
  // Also as rows, some of them the same as the row before, and a short last row.
  for (const auto& [bytes, hex] : {std::pair<std::vector<uint8_t>, std::string>{{0x00, 0xAB, 0xFF}, "00ABFF"},
                                   {{}, ""},
                                   {every, every_hex},
                                   {blank, blank_hex},
                                   {{0x1F, 0xA0, 0x1F, 0xA0, 0x1F, 0xA1, 0x1F}, "1FA01FA01FA11F"}}) {
    for (const size_t row_bytes : {0, 1, 2, 3, 17}) {
      JobBytes job{'>'};
      append_hex_upper(job, bytes, row_bytes);
      EXPECT_EQ(std::string(job.begin(), job.end()), ">" + hex) << row_bytes;
    }
  }
  const struct {
    double x;
    int32_t r;
  } rounds[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {0.0, 0}, {std::nan(""), 0}, {1e12, 2147483647},
                {-1e12, -2147483647 - 1}, {std::numeric_limits<double>::infinity(), 2147483647}};
  for (const auto& c : rounds) EXPECT_EQ(round_saturating(c.x), c.r) << c.x;
  EXPECT_EQ(mm_to_dots(50, 203), 400);
  EXPECT_EQ(mm_to_dots(-2, 203), -16);
  EXPECT_EQ(mm_to_dots(101.6, 300), 1200);
}

// The command lines of a job, bitmap lines cut at their data.
std::vector<std::string> lines_of(Language l, const JobBytes& job) {
  const DecodedJob d = decode_job(l, job);
  EXPECT_EQ(d.error, "") << language_name(l);
  return d.lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(LabelJobs, DarknessFollowsTheTable) {
  const Picture p = grey_picture(8, 1, std::vector<uint8_t>(8, 0));
  const struct {
    int32_t depth;
    const char *epl, *zpl, *cpcl, *tspl;
  } cases[] = {
      {7, "D1", "^MD0", "DENSITY 1", "DENSITY 3"},   {15, "D3", "^MD8", "DENSITY 3", "DENSITY 12"},
      {12, "D2", "^MD5", "DENSITY 2", "DENSITY 8"},  {0, "D2", "^MD5", "DENSITY 2", "DENSITY 8"},
      {10, "D2", "^MD5", "DENSITY 2", "DENSITY 8"},  {-7, "D2", "^MD5", "DENSITY 2", "DENSITY 8"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(has_line(lines_of(Language::epl, build_epl({p, 10, 10, 0, 0, 203, c.depth, 1}).value()), c.epl));
    EXPECT_TRUE(has_line(lines_of(Language::zpl, build_zpl({p, 10, 10, 0, 0, 203, c.depth, 1}).value()), c.zpl));
    EXPECT_TRUE(has_line(lines_of(Language::cpcl, build_cpcl({p, 10, 10, 0, 0, 203, c.depth, 1}).value()), c.cpcl));
    EXPECT_TRUE(has_line(lines_of(Language::tspl, build_tspl({p, 10, 10, 0, 0, 203, c.depth, 1}).value()), c.tspl));
  }
}

TEST(LabelJobs, ClampsSizesOffsetsAndCopies) {
  const Picture p = grey_picture(8, 2, std::vector<uint8_t>(16, 0));
  const double nan = std::nan("");
  const struct {
    const char* what;
    Language language;
    double w, h, ox, oy;
    int32_t dpi, copies;
    std::vector<std::string> lines;
  } cases[] = {
      {"copies 0", Language::epl, 50, 30, 0, 0, 203, 0, {"P1"}},
      {"copies -3", Language::zpl, 50, 30, 0, 0, 203, -3, {"^PQ1"}},
      {"copies 3", Language::cpcl, 50, 30, 0, 0, 203, 3, {"! 0 200 200 240 3"}},
      {"copies 3", Language::tspl, 50, 30, 0, 0, 203, 3, {"PRINT 3"}},
      {"negative offsets", Language::epl, 50, 30, -2, -2, 203, 1, {"GW0,0,1,2,"}},
      {"negative offsets", Language::zpl, 50, 30, -2, -2, 203, 1, {"^FO0,0"}},
      {"NaN offsets", Language::cpcl, 50, 30, nan, nan, 203, 1, {"BITMAP 0 0 8 2 "}},
      {"NaN offsets", Language::tspl, 50, 30, nan, nan, 203, 1, {"BITMAP 0,0,1,2,0,"}},
      {"offsets 2 and 5 mm", Language::tspl, 50, 30, 2, 5, 203, 1, {"BITMAP 16,40,1,2,0,"}},
      {"offsets 2 and 5 mm", Language::zpl, 50, 30, 2, 5, 300, 1, {"^FO24,59"}},
      {"width 0", Language::epl, 0, 30, 0, 0, 203, 1, {"q1", "Q240,24"}},
      {"width 0", Language::zpl, 0, 30, 0, 0, 203, 1, {"^PW0", "^LL240"}},
      {"negative size", Language::epl, -10, -10, 0, 0, 203, 1, {"q1", "Q1,24"}},
      {"negative size", Language::zpl, -10, -10, 0, 0, 203, 1, {"^PW0", "^LL0"}},
      {"negative size", Language::cpcl, -10, -10, 0, 0, 203, 1, {"! 0 200 200 1 1"}},
      {"NaN size", Language::epl, nan, nan, 0, 0, 203, 1, {"q1", "Q1,24"}},
      {"huge size", Language::epl, 1e12, 1e12, 0, 0, 203, 1, {"q2147483647", "Q2147483647,24"}},
      {"huge offsets", Language::zpl, 10, 10, 1e12, 1e12, 203, 1, {"^FO2147483647,2147483647"}},
      {"dpi 299", Language::cpcl, 50, 30, 0, 0, 299, 1, {"! 0 200 200 353 1"}},
      {"dpi 300", Language::cpcl, 50, 30, 0, 0, 300, 1, {"! 0 300 300 354 1"}},
      {"dpi 600", Language::cpcl, 50, 30, 0, 0, 600, 1, {"! 0 300 300 709 1"}},
      {"negative dpi", Language::epl, 50, 30, 2, 2, -203, 1, {"q1", "Q1,24", "GW0,0,1,2,"}},
      {"sizes in mm, unrounded", Language::tspl, 62.5, 101.6, 0, 0, 203, 1, {"SIZE 62.50 mm,101.60 mm"}},
      {"negative size in mm", Language::tspl, -5, 0, 0, 0, 203, 1, {"SIZE -5.00 mm,0.00 mm"}},
  };
  for (const auto& c : cases) {
    auto job = build(c.language, p, c.w, c.h, c.ox, c.oy, c.dpi, 12, c.copies);
    ASSERT_TRUE(job) << c.what;
    const auto lines = lines_of(c.language, job.value());
    for (const auto& line : c.lines)
      EXPECT_TRUE(has_line(lines, line)) << language_name(c.language) << " " << c.what << ": no line " << line;
  }
}

TEST(LabelJobs, EmptyPictureFailsOnlyInTspl) {
  for (const Picture& p : {grey_picture(0, 3, {}), grey_picture(3, 0, {})}) {
    auto tspl = build_tspl({p, 50, 30, 0, 0, 203, 12, 1});
    ASSERT_FALSE(tspl);
    EXPECT_EQ(tspl.error(), "Invalid image size");
    const std::string bitmap_epl = p.width == 0 ? "GW0,0,0,3," : "GW0,0,1,0,";
    EXPECT_TRUE(has_line(lines_of(Language::epl, build_epl({p, 50, 30, 0, 0, 203, 12, 1}).value()), bitmap_epl));
    const std::string gfa = p.width == 0 ? "^GFA,0,0,0," : "^GFA,0,0,1,";
    const auto zpl = text_of(build_zpl({p, 50, 30, 0, 0, 203, 12, 1}).value());
    EXPECT_NE(zpl.find(gfa + "\r\n"), std::string::npos) << zpl;
    const std::string cpcl_bitmap = p.width == 0 ? "BITMAP 0 0 0 3 " : "BITMAP 0 0 8 0 ";
    const auto cpcl = text_of(build_cpcl({p, 50, 30, 0, 0, 203, 12, 1}).value());
    EXPECT_NE(cpcl.find(cpcl_bitmap + "\r\n"), std::string::npos) << cpcl;
  }
}

TEST(LabelJobs, TsplSizeLineIgnoresTheLocale) {
  const Picture p = grey_picture(8, 1, std::vector<uint8_t>(8, 0));
  const JobBytes in_c = build_tspl({p, 62.5, 101.6, 0, 0, 203, 12, 1}).value();

  // A locale whose decimal separator is a comma, as GTK may set it.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing; scripts/setup.sh generates it";
  const std::locale global_before = std::locale::global(std::locale("de_DE.UTF-8"));
  char check[16];
  std::snprintf(check, sizeof check, "%.2f", 62.5);
  const std::string printf_text = check;
  const JobBytes in_german = build_tspl({p, 62.5, 101.6, 0, 0, 203, 12, 1}).value();
  std::locale::global(global_before);
  std::setlocale(LC_ALL, before.c_str());

  EXPECT_EQ(printf_text, "62,50");  // the locale really is in force
  EXPECT_EQ(text_of(in_german), text_of(in_c));
  EXPECT_EQ(text_of(in_c).rfind("SIZE 62.50 mm,101.60 mm\r\n", 0), 0u);
}

// --- every job read back into dots -------------------------------------------------

// Grey of one source pixel by the written rule, apart from the program's code.
struct SourcePicture {
  testing::PngRecipe recipe;
  std::vector<int> grey;  // per pixel, expected 8-bit grey
};

int luma8(int r, int g, int b) { return (1063 * r + 3576 * g + 361 * b) / 5000; }
int luma16(int r, int g, int b) { return ((1063 * r + 3576 * g + 361 * b) / 5000 + 128) / 257; }

// Random levels with the edge greys 127, 128 and 129 and fully transparent
// pixels among them.
SourcePicture make_source(int color_type, int depth, uint32_t w, uint32_t h, std::mt19937& rng) {
  SourcePicture s;
  s.recipe = testing::png_recipe(w, h, color_type, depth, {});
  const bool wide = depth == 16;
  const auto put = [&](int v) {
    if (wide) {
      s.recipe.samples.push_back(static_cast<uint8_t>(v >> 8));
      s.recipe.samples.push_back(static_cast<uint8_t>(v));
    } else {
      s.recipe.samples.push_back(static_cast<uint8_t>(v));
    }
  };
  const int edges8[] = {127, 128, 129, 0, 255};
  const int edges16[] = {0x7FFF, 0x8000, 129 * 257 - 128, 129 * 257 - 129, 0, 0xFFFF};
  const auto level = [&](size_t i) {
    if (wide) return (i % 3 == 0) ? edges16[rng() % 6] : static_cast<int>(rng() % 65536);
    return (i % 3 == 0) ? edges8[rng() % 5] : static_cast<int>(rng() % 256);
  };
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < 16; ++i) {
      const int v = i < 5 ? edges8[i] : static_cast<int>(rng() % 256);
      s.recipe.palette.push_back({static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(rng() % 2 ? v : 255 - v)});
    }
    s.recipe.palette_alpha = std::vector<uint8_t>(16, 255);
    s.recipe.palette_alpha[3] = 0;  // a transparent black entry
  }
  for (size_t i = 0; i < size_t{w} * h; ++i) {
    switch (color_type) {
      case PNG_COLOR_TYPE_GRAY: {
        const int v = level(i);
        put(v);
        s.grey.push_back(wide ? (v + 128) / 257 : v);
        break;
      }
      case PNG_COLOR_TYPE_GRAY_ALPHA: {
        const int v = level(i);
        put(v);
        put(i % 4 == 1 ? 0 : level(i + 1));  // alpha is never applied
        s.grey.push_back(wide ? (v + 128) / 257 : v);
        break;
      }
      case PNG_COLOR_TYPE_RGB:
      case PNG_COLOR_TYPE_RGB_ALPHA: {
        int r = level(i), g = level(i), b = level(i);
        if (i % 5 == 0) g = b = r;  // an exact grey, often an edge one
        put(r);
        put(g);
        put(b);
        if (color_type == PNG_COLOR_TYPE_RGB_ALPHA) put(i % 4 == 1 ? 0 : (wide ? 65535 : 255));
        s.grey.push_back(wide ? luma16(r, g, b) : luma8(r, g, b));
        break;
      }
      case PNG_COLOR_TYPE_PALETTE: {
        const uint8_t index = static_cast<uint8_t>(rng() % 16);
        s.recipe.samples.push_back(index);
        const png_color c = s.recipe.palette[index];
        s.grey.push_back(luma8(c.red, c.green, c.blue));
        break;
      }
    }
  }
  return s;
}

TEST(LabelJobs, EveryJobDecodesToTheThresholdedPicture) {
  std::mt19937 rng(2024);
  const struct {
    const char* name;
    int color_type;
    int depth;
  } kinds[] = {
      {"grey8", PNG_COLOR_TYPE_GRAY, 8},         {"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8},           {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"grey16", PNG_COLOR_TYPE_GRAY, 16},       {"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16},         {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8},
  };
  const uint32_t widths[] = {1, 3, 7, 8, 9, 11, 15, 16, 17, 24};  // w mod 8 = 1, 3, 7, 0, ...
  for (const auto& kind : kinds) {
    for (uint32_t w : widths) {
      const SourcePicture src = make_source(kind.color_type, kind.depth, w, 4, rng);
      auto picture = decode_image_data(testing::data_url(testing::make_png(src.recipe)));
      ASSERT_TRUE(picture) << kind.name << " " << w << ": " << picture.error();
      for (Language l : kLanguages) {
        const std::string where = std::string(kind.name) + " w=" + std::to_string(w) + " " + language_name(l);
        // Offsets of 1 and 2 mm at 300 dpi: 12 and 24 dots.
        auto job = build(l, picture.value(), 30, 20, 1, 2, 300, 12, 1);
        ASSERT_TRUE(job) << where;
        const DecodedJob d = decode_job(l, job.value());
        ASSERT_EQ(d.error, "") << where;
        EXPECT_EQ(d.x, 12) << where;
        EXPECT_EQ(d.y, 24) << where;
        ASSERT_EQ(d.row_bytes, (w + 7) / 8) << where;
        ASSERT_EQ(d.rows, 4u) << where;
        const int threshold = l == Language::tspl ? 129 : 128;
        for (size_t row = 0; row < d.rows; ++row) {
          for (size_t col = 0; col < d.columns(); ++col) {
            // Pixels darker than the threshold print; padding never does.
            const bool want = col < w && src.grey[row * w + col] < threshold;
            EXPECT_EQ(d.dot(col, row), want) << where << " at " << col << "," << row;
          }
        }
      }
    }
  }
}

// Random label-like samples: runs of white and black, edge greys, noise,
// and rows that repeat the row above.
std::vector<uint8_t> label_like_samples(size_t row_bytes, uint32_t h, size_t bpp, std::mt19937& rng) {
  std::vector<uint8_t> samples(row_bytes * h);
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = samples.data() + y * row_bytes;
    if (y > 0 && rng() % 3 == 0) {
      std::copy(row - row_bytes, row, row);
      continue;
    }
    for (size_t x = 0; x < row_bytes;) {
      const size_t run = std::min<size_t>(row_bytes - x, bpp * (1 + rng() % 40));
      const unsigned kind = rng() % 5;
      const uint8_t edges[] = {127, 128, 129};
      for (size_t k = 0; k < run; ++k) {
        row[x + k] = kind == 0 ? 255 : kind == 1 ? 0 : kind == 2 ? edges[rng() % 3] : static_cast<uint8_t>(rng());
      }
      x += run;
    }
  }
  return samples;
}

// The grey of each pixel by the written rule, from the samples as the PNG
// holds them, apart from the program's code.
std::vector<int> written_grey(const testing::PngRecipe& r) {
  const bool wide = r.bit_depth == 16;
  const unsigned channels = r.color_type == PNG_COLOR_TYPE_GRAY         ? 1
                            : r.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                            : r.color_type == PNG_COLOR_TYPE_RGB        ? 3
                                                                        : 4;
  const auto sample = [&](size_t i) { return wide ? r.samples[2 * i] * 256 + r.samples[2 * i + 1] : r.samples[i]; };
  std::vector<int> grey;
  for (size_t p = 0; p < size_t{r.width} * r.height; ++p) {
    const size_t i = p * channels;
    if (channels <= 2) {
      grey.push_back(wide ? (sample(i) + 128) / 257 : sample(i));
    } else {
      grey.push_back(wide ? luma16(sample(i), sample(i + 1), sample(i + 2))
                          : luma8(sample(i), sample(i + 1), sample(i + 2)));
    }
  }
  return grey;
}

// The row-by-row road (plain pictures unfiltered a row at a time, bits
// turned after packing) gives the bits and jobs of the whole-picture road
// (decode in full, turn the pixels, pack), and both the bits of the written
// rule, for random pictures of every kind, row filter, size, threshold and
// bit meaning.
TEST(LabelJobs, RowByRowRoadGivesTheWholePictureRoadsBytes) {
  std::mt19937 rng(31);
  const struct {
    int color_type;
    int depth;
    size_t bpp;
  } kinds[] = {{PNG_COLOR_TYPE_GRAY, 8, 1},       {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2}, {PNG_COLOR_TYPE_RGB, 8, 3},
               {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4},  {PNG_COLOR_TYPE_GRAY, 16, 2},      {PNG_COLOR_TYPE_RGB_ALPHA, 16, 8}};
  const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH,
                         PNG_ALL_FILTERS};
  const uint8_t thresholds[] = {0, 1, 127, 128, 129, 254, 255};
  for (int round = 0; round < 120; ++round) {
    const auto& kind = kinds[round % std::size(kinds)];
    // Every eighth picture is wide and tall enough for the turn's blocks of
    // 16 rows and 128 columns, with rows and columns over, and has a white
    // and a black band across, which hold blank blocks.
    const bool large = round % 8 == 7;
    const uint32_t w = large ? 129 + rng() % 300 : 1 + rng() % 70;
    const uint32_t h = large ? 96 + rng() % 40 : 1 + rng() % 24;
    testing::PngRecipe recipe = testing::png_recipe(w, h, kind.color_type, kind.depth, {});
    recipe.samples = label_like_samples(size_t{w} * kind.bpp, h, kind.bpp, rng);
    if (large) {
      const size_t third = size_t{w} * kind.bpp * (h / 3);
      std::fill_n(recipe.samples.begin(), third, uint8_t{255});
      std::fill_n(recipe.samples.begin() + static_cast<std::ptrdiff_t>(third), third, uint8_t{0});
      // Every other one repeats its middle row to the bottom, across the
      // bands of rows the turn takes at a time.
      if (round % 16 == 15) {
        const size_t row_bytes = size_t{w} * kind.bpp;
        const auto middle = recipe.samples.begin() + static_cast<std::ptrdiff_t>(row_bytes * (h / 2));
        for (auto row = middle + static_cast<std::ptrdiff_t>(row_bytes); row < recipe.samples.end();
             row += static_cast<std::ptrdiff_t>(row_bytes)) {
          std::copy_n(middle, row_bytes, row);
        }
      }
    }
    recipe.filters = filters[rng() % std::size(filters)];
    recipe.idat_size = rng() % 2 ? 64 : 0;
    const std::string text = testing::data_url(testing::make_png(recipe));
    const std::vector<int> grey = written_grey(recipe);

    auto rows = decode_image_rows(text);
    auto whole = decode_image_data(text);
    ASSERT_TRUE(rows && whole) << round;
    EXPECT_EQ(std::holds_alternative<FilteredPng>(rows.value()), kind.depth == 8) << round;
    const uint8_t threshold = thresholds[rng() % std::size(thresholds)];
    const bool invert = rng() % 2 != 0;
    for (const bool turn : {false, true}) {
      const std::string where = "round " + std::to_string(round) + ", " + std::to_string(w) + " x " +
                                std::to_string(h) + ", filters " + std::to_string(recipe.filters) + ", threshold " +
                                std::to_string(threshold) + (turn ? ", turned" : "");
      const Picture turned = turn ? turn_quarter_clockwise(whole.value()) : whole.value();
      const MonoBitmap old_bits = pack_picture_rows(turned, threshold, invert);
      const MonoBitmap new_bits = pack_label_picture(LabelPicture(rows.value(), turn), threshold, invert);
      ASSERT_EQ(new_bits.row_bytes, old_bits.row_bytes) << where;
      ASSERT_EQ(new_bits.row_count, old_bits.row_count) << where;
      EXPECT_EQ(new_bits.data, old_bits.data) << where;
      // The SSE2 kernels alone, as on a processor without AVX2, give the same bits.
      EXPECT_EQ(pack_label_picture(LabelPicture(rows.value(), turn), threshold, invert, PackKernels::sse2).data,
                old_bits.data)
          << where;
      // Bit (x, y) of the printed picture is source pixel (y, h - 1 - x) when turned.
      for (size_t y = 0; y < new_bits.row_count; ++y) {
        for (size_t x = 0; x < turned.width; ++x) {
          const size_t source = turn ? (h - 1 - x) * w + y : y * w + x;
          const bool light = grey[source] >= threshold;
          const bool bit = (new_bits.data[y * new_bits.row_bytes + x / 8] & (0x80 >> (x % 8))) != 0;
          ASSERT_EQ(bit, light != invert) << where << " at " << x << "," << y;
        }
      }
      for (Language l : kLanguages) {
        const auto old_job = build(l, turned, 60, 40, 1, 2, 300, 12, 2);
        const auto new_job = build(l, LabelPicture(rows.value(), turn), 60, 40, 1, 2, 300, 12, 2);
        ASSERT_TRUE(old_job && new_job) << where;
        EXPECT_TRUE(new_job.value() == old_job.value())
            << where << " " << language_name(l) << ": " << first_difference(new_job.value(), old_job.value());
      }
    }
  }
}

TEST(LabelJobs, JobsEndAsTheirLanguagesWant) {
  const Picture p = grey_picture(9, 2, std::vector<uint8_t>(18, 0));
  for (Language l : kLanguages) {
    const DecodedJob d = decode_job(l, build(l, p, 10, 10, 0, 0, 203, 12, 1).value());
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.ends_with_line_end, l != Language::zpl) << language_name(l);
    if (l == Language::zpl) {
      EXPECT_EQ(d.lines.back(), "^XZ");
    }
  }
}

}  // namespace
}  // namespace vorpin
