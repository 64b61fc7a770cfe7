// The picture text, strict base64, PNG decoding and encoding, the quarter
// turn and RGBA conversion.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

#include "base/base64.h"
#include "printing/picture_text.h"
#include "printing/png/plain_png.h"
#include "printing/png/png_read.h"
#include "printing/png/png_write.h"
#include "printing/png/quarter_turn.h"
#include "printing/png/rgba.h"
#include "printing/png/zero_runs.h"
#include "printing/png/zlib_stream_check.h"
#include "test_png.h"

namespace vorpin {
namespace {

using testing::base64;
using testing::data_url;
using testing::make_png;
using testing::png_header_only;
using testing::png_recipe;
using testing::PngRecipe;

std::vector<uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// The largest address space the process has had, in bytes (VmPeak).
size_t peak_address_space() {
  std::ifstream status("/proc/self/status");
  std::string field;
  size_t kib = 0;
  while (status >> field) {
    if (field == "VmPeak:") {
      status >> kib;
      break;
    }
  }
  return kib << 10;
}

// --- picture text -----------------------------------------------------------

TEST(PictureText, PayloadIsTheFieldAfterTheFirstComma) {
  struct Case {
    std::string text;
    std::string payload;  // empty: refused
  } cases[] = {
      {"data:image/png;base64,QUJD", "QUJD"},
      {",QUJD", "QUJD"},
      {"anything at all,QUJD,trailing, more", "QUJD"},
      {"QUJD", ""},                      // bare base64, no comma
      {"data:image/png;base64,", ""},    // empty payload
      {"data:image/png;base64,,QUJD", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto r = picture_text_payload(c.text);
    if (c.payload.empty()) {
      ASSERT_FALSE(r) << c.text;
      EXPECT_EQ(r.error(), "Invalid base64 image data") << c.text;
    } else {
      ASSERT_TRUE(r) << c.text;
      EXPECT_EQ(r.value(), c.payload);
    }
  }
}

// --- base64 -----------------------------------------------------------------

TEST(Base64, RefusalsCarryTheDecodersTexts) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"!!!!", "Invalid byte 33, offset 0."},
      {" AAA", "Invalid byte 32, offset 0."},
      {"AAAA!AAA", "Invalid byte 33, offset 4."},
      {"AAAAAAAAA!AAAAAA", "Invalid byte 33, offset 9."},
      {"AAAAAAAA AAAAAAA", "Invalid byte 32, offset 8."},
      {"AAAAAAAAAAAAAAA\n", "Invalid byte 10, offset 15."},
      // lengths that leave a lone 6-bit group
      {"A", "Encoded text cannot have a 6-bit remainder."},
      {"=", "Encoded text cannot have a 6-bit remainder."},
      {"AAAAA", "Encoded text cannot have a 6-bit remainder."},
      {"AAAAAAAA=", "Encoded text cannot have a 6-bit remainder."},
      {"AAAA\n", "Invalid byte 10, offset 4."},  // a stray last byte is named instead
      {"AAAA!", "Invalid byte 33, offset 4."},
      // padding in the wrong place
      {"====", "Invalid byte 61, offset 0."},
      {"A===", "Invalid byte 61, offset 1."},
      {"AA=A", "Invalid byte 61, offset 2."},
      {"AAAA=AAA", "Invalid byte 61, offset 4."},
      {"AA==AAAA", "Invalid byte 61, offset 2."},
      {"AAAAA===", "Invalid byte 61, offset 5."},
      {"AA==AAAAAAAA", "Invalid byte 61, offset 2."},  // before the final group
      // missing or short padding
      {"AA", "Invalid padding"},
      {"AAA", "Invalid padding"},
      {"AA=", "Invalid padding"},
      {"AAAAAA", "Invalid padding"},
      // bits below the last whole byte must be zero
      {"AB==", "Invalid last symbol 66, offset 1."},
      {"AAB=", "Invalid last symbol 66, offset 2."},
      {"QUJDRA/=", "Invalid last symbol 47, offset 6."},
  };
  for (const auto& c : cases) {
    auto r = decode_base64(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

TEST(Base64, CanonicalTextsDecode) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"", ""}, {"AA==", std::string(1, '\0')}, {"QUI=", "AB"}, {"QUJD", "ABC"}, {"QUJDRA==", "ABCD"},
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& c : cases) {
    auto r = decode_base64(c.text);
    ASSERT_TRUE(r) << c.text << ": " << r.error();
    EXPECT_EQ(r.value(), bytes_of(c.bytes)) << c.text;
  }
}

TEST(Base64, RoundTripsRandomBytesAgainstAnIndependentEncoder) {
  std::mt19937 rng(7);
  for (size_t n = 0; n < 80; ++n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    const std::string text = base64(bytes);
    EXPECT_EQ(encode_base64(bytes), text) << n;
    auto back = decode_base64(text);
    ASSERT_TRUE(back) << n << ": " << back.error();
    EXPECT_EQ(back.value(), bytes) << n;
  }
}

// --- PNG decoding -------------------------------------------------------------

struct DecodeCase {
  const char* name;
  PngRecipe recipe;
  PixelLayout layout;
  uint8_t bit_depth;
  std::vector<uint8_t> samples;  // expected, after expansion
};

std::vector<DecodeCase> decode_cases() {
  std::vector<DecodeCase> cases;
  // 2 x 2 pictures in every layout libpng writes.
  cases.push_back({"grey8", png_recipe(2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 127, 128, 255}), PixelLayout::grey, 8, {0, 127, 128, 255}});
  cases.push_back({"grey_alpha8",
                   png_recipe(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 0, 200, 255}),
                   PixelLayout::grey_alpha,
                   8,
                   {10, 0, 200, 255}});
  cases.push_back({"rgb8", png_recipe(1, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), PixelLayout::rgb, 8, {1, 2, 3, 4, 5, 6}});
  cases.push_back(
      {"rgba8", png_recipe(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {9, 8, 7, 0}), PixelLayout::rgba, 8, {9, 8, 7, 0}});
  cases.push_back({"grey16", png_recipe(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xFF, 0x00}), PixelLayout::grey, 16,
                   {0x12, 0x34, 0xFF, 0x00}});
  cases.push_back({"rgba16",
                   png_recipe(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {1, 2, 3, 4, 5, 6, 7, 8}),
                   PixelLayout::rgba,
                   16,
                   {1, 2, 3, 4, 5, 6, 7, 8}});
  // Grey below 8 bits is scaled up to 8-bit levels.
  cases.push_back({"grey1", png_recipe(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}), PixelLayout::grey, 8, {255, 0, 255}});
  cases.push_back({"grey4", png_recipe(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x0F}), PixelLayout::grey, 8, {0, 255}});
  // A palette becomes RGB, or RGBA when it has a transparency chunk.
  {
    PngRecipe s = png_recipe(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1});
    s.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    cases.push_back({"palette", s, PixelLayout::rgb, 8, {70, 80, 90, 10, 20, 30, 40, 50, 60}});
    s.palette_alpha = {0, 128};
    cases.push_back({"palette_trns", s, PixelLayout::rgba, 8, {70, 80, 90, 255, 10, 20, 30, 0, 40, 50, 60, 128}});
  }
  {
    PngRecipe s = png_recipe(2, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b01000000});
    s.palette = {{1, 1, 1}, {2, 2, 2}};
    cases.push_back({"palette2", s, PixelLayout::rgb, 8, {2, 2, 2, 1, 1, 1}});
  }
  // A transparent colour on grey or RGB becomes an alpha channel.
  {
    PngRecipe s = png_recipe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {5, 6});
    s.transparent_colour = true;
    s.trans_colour.gray = 6;
    cases.push_back({"grey_trns", s, PixelLayout::grey_alpha, 8, {5, 255, 6, 0}});
  }
  {
    PngRecipe s = png_recipe(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    s.transparent_colour = true;
    s.trans_colour.red = 1;
    s.trans_colour.green = 2;
    s.trans_colour.blue = 3;
    cases.push_back({"rgb_trns", s, PixelLayout::rgba, 8, {1, 2, 3, 0, 4, 5, 6, 255}});
  }
  // Interlaced files come out in plain row order.
  {
    PngRecipe s = png_recipe(9, 9, PNG_COLOR_TYPE_GRAY, 8, {});
    for (int i = 0; i < 81; ++i) s.samples.push_back(static_cast<uint8_t>(i * 3));
    s.interlaced = true;
    cases.push_back({"interlaced", s, PixelLayout::grey, 8, s.samples});
  }
  return cases;
}

TEST(PngDecode, ReadsEveryLayout) {
  for (const auto& c : decode_cases()) {
    const auto png = make_png(c.recipe);
    ASSERT_FALSE(png.empty()) << c.name;
    auto r = decode_picture(png);
    ASSERT_TRUE(r) << c.name << ": " << r.error();
    const Picture& p = r.value();
    EXPECT_EQ(p.width, c.recipe.width) << c.name;
    EXPECT_EQ(p.height, c.recipe.height) << c.name;
    EXPECT_EQ(p.layout, c.layout) << c.name;
    EXPECT_EQ(p.bit_depth, c.bit_depth) << c.name;
    EXPECT_EQ(p.samples, c.samples) << c.name;
  }
}

// The page's plain pictures take the one-inflate road, for every row
// filter, width and channel count, also with the data split over many IDAT
// chunks; the picture, whole or read a row at a time, is the samples written.
TEST(PngDecode, PlainPicturesTakeTheFastRoadForEveryFilter) {
  std::mt19937 rng(7);
  const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH,
                         PNG_ALL_FILTERS};
  const struct {
    int color_type;
    PixelLayout layout;
    unsigned channels;
  } kinds[] = {{PNG_COLOR_TYPE_GRAY, PixelLayout::grey, 1},
               {PNG_COLOR_TYPE_GRAY_ALPHA, PixelLayout::grey_alpha, 2},
               {PNG_COLOR_TYPE_RGB, PixelLayout::rgb, 3},
               {PNG_COLOR_TYPE_RGB_ALPHA, PixelLayout::rgba, 4}};
  for (const auto& kind : kinds) {
    for (const int filter : filters) {
      for (const auto& [w, h, flat] : {std::tuple<uint32_t, uint32_t, bool>{1, 1, false}, {7, 5, false},
                                        {61, 23, false}, {61, 23, true}, {211, 17, true}}) {
        std::vector<uint8_t> samples(size_t{w} * h * kind.channels);
        const size_t stride = size_t{w} * kind.channels;
        if (flat) {
          // Runs of one pixel as a label's flat areas give, a few of them
          // long, some under a run of the same pixel in the row above.
          for (size_t at = 0; at < samples.size();) {
            const size_t longest = rng() % 4 == 0 ? 96 : 24;
            const size_t pixels = 1 + rng() % longest;
            const bool as_above = at >= stride && rng() % 2 == 0;
            const uint8_t level = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : rng() % 2 * 255);
            for (size_t k = 0; k < pixels * kind.channels && at < samples.size(); ++k, ++at) {
              samples[at] = as_above ? samples[at - stride] : level;
            }
          }
        } else {
          // Runs of a few levels with noise, as anti-aliased edges give.
          for (auto& v : samples) v = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(rng() % 2 * 255);
        }
        // Rows that repeat the row above.
        for (uint32_t y = 1; y < h; y += 2) {
          std::copy_n(samples.begin() + (y - 1) * stride, stride, samples.begin() + y * stride);
        }
        PngRecipe s = png_recipe(w, h, kind.color_type, 8, samples);
        s.filters = filter;
        s.idat_size = w == 61 ? 64 : 0;
        const auto png = make_png(s);
        const auto picture = decode_plain_png(png);
        ASSERT_TRUE(picture.has_value()) << kind.channels << " channels, filter " << filter << ", " << w << " x " << h;
        EXPECT_EQ(picture->layout, kind.layout);
        EXPECT_EQ(std::make_tuple(picture->width, picture->height, picture->bit_depth), std::make_tuple(w, h, uint8_t{8}));
        EXPECT_EQ(picture->samples, samples) << kind.channels << " channels, filter " << filter << ", " << w << " x " << h;
        // Row by row from the inflated rows, the same samples.
        const auto filtered = inflate_plain_png(png);
        ASSERT_TRUE(filtered.has_value());
        PlainPngRows rows(*filtered);
        for (uint32_t y = 0; y < h; ++y) {
          const uint8_t* row = rows.next();
          EXPECT_TRUE(std::equal(row, row + stride, samples.begin() + y * stride))
              << kind.channels << " channels, filter " << filter << ", " << w << " x " << h << ", row " << y;
        }
      }
    }
  }
}

// Every other file is left to libpng, which reads it or refuses it.
TEST(PngDecode, OtherFilesAreLeftToLibpng) {
  const auto plain = make_png(png_recipe(3, 2, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(18, 40)));
  ASSERT_TRUE(decode_plain_png(plain).has_value());
  std::vector<uint8_t> bad_idat_crc = plain;
  bad_idat_crc[bad_idat_crc.size() - 13] ^= 1;  // the last byte of the IDAT chunk's CRC
  const std::vector<uint8_t> no_iend(plain.begin(), plain.end() - 12);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"grey16", make_png(png_recipe(2, 1, PNG_COLOR_TYPE_GRAY, 16, {1, 2, 3, 4}))},
      {"grey1", make_png(png_recipe(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}))},
      {"bad IDAT CRC", bad_idat_crc},
      {"no IEND", no_iend},
  };
  for (const auto& decode : decode_cases()) {
    if (decode.recipe.interlaced || !decode.recipe.palette.empty() || decode.recipe.transparent_colour) {
      cases.emplace_back(decode.name, make_png(decode.recipe));
    }
  }
  for (const auto& [name, png] : cases) EXPECT_FALSE(decode_plain_png(png).has_value()) << name;
  // libpng still reads a file without IEND and refuses the bad CRC.
  EXPECT_TRUE(decode_picture(no_iend).ok());
  EXPECT_EQ(decode_picture(bad_idat_crc).error().rfind("Format error decoding PNG: ", 0), 0u);
}

// Deflate data as a crafted file writes it: values least significant bit
// first, Huffman codes most significant bit first.
struct DeflateBits {
  std::vector<uint8_t> bytes;
  unsigned used = 0;  // bits of the last byte
  void put(uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
      if (used == 0) bytes.push_back(0);
      bytes.back() = static_cast<uint8_t>(bytes.back() | (((value >> i) & 1u) << used));
      used = (used + 1) % 8;
    }
  }
  void code(uint32_t code, unsigned n) {
    for (unsigned i = n; i-- > 0;) put((code >> i) & 1u, 1);
  }
};

// A zlib stream around deflate data, with the Adler sum of what it makes.
std::vector<uint8_t> zlib_stream(const std::vector<uint8_t>& deflate, const std::vector<uint8_t>& made) {
  std::vector<uint8_t> out = {0x78, 0x01};
  out.insert(out.end(), deflate.begin(), deflate.end());
  uint32_t a = 1, b = 0;
  for (uint8_t v : made) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = b << 16 | a;
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(adler >> s));
  return out;
}

// A grey picture one row high whose IDAT chunk holds `stream`.
std::vector<uint8_t> grey_png_of_stream(uint32_t width, const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> png = png_header_only(width, 1, 8, PNG_COLOR_TYPE_GRAY);
  png.resize(png.size() - 12);  // the empty IDAT chunk
  for (const auto& [type, data] : {std::pair<std::string, std::vector<uint8_t>>{"IDAT", stream}, {"IEND", {}}}) {
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(data.size() >> s));
    std::vector<uint8_t> chunk(type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    png.insert(png.end(), chunk.begin(), chunk.end());
    const uint32_t crc = testing::png_crc(chunk);
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(crc >> s));
  }
  return png;
}

// The 1 x 1 picture of sample 0x80 as one dynamic block declaring
// `literal_codes` literal/length and `distance_codes` distance codes: the
// code length code gives 0 to 15 four bits each; literals 0 to 254 and the
// end of block eight bits each; no distance code.
std::vector<uint8_t> dynamic_block_png(unsigned literal_codes, unsigned distance_codes) {
  DeflateBits d;
  d.put(1, 1);  // the last block
  d.put(2, 2);  // dynamic
  d.put(literal_codes - 257, 5);
  d.put(distance_codes - 1, 5);
  d.put(19 - 4, 4);
  const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (unsigned symbol : order) d.put(symbol < 16 ? 4 : 0, 3);
  for (unsigned s = 0; s < literal_codes + distance_codes; ++s) {
    const unsigned length = s < 255 || s == 256 ? 8 : 0;
    d.code(length, 4);  // code length symbol k is the four bits of k
  }
  // Literal s < 255 is code s, the end of block code 255.
  d.code(0, 8);
  d.code(0x80, 8);
  d.code(255, 8);
  const std::vector<uint8_t> filtered = {0, 0x80};
  return grey_png_of_stream(1, zlib_stream(d.bytes, filtered));
}

// A 259-dot row in one fixed-code block: the filter byte, a literal, and a
// match of 258 at distance 1 written as literal/length symbol `length_symbol`
// (285 is 258; 286 and 287 are no symbol of deflate's).
std::vector<uint8_t> fixed_block_png(unsigned length_symbol) {
  DeflateBits d;
  d.put(1, 1);
  d.put(1, 2);  // fixed codes
  d.code(0x30 + 0, 8);  // literals 0-143: 0x30 + value, eight bits
  d.code(0x30 + 0x80, 8);
  d.code(0xC0 + (length_symbol - 280), 8);  // symbols 280-287: 0xC0 + (s - 280), eight bits
  d.code(0, 5);                             // distance 1
  d.code(0, 7);                             // end of block
  std::vector<uint8_t> filtered(260, 0x80);
  filtered[0] = 0;
  return grey_png_of_stream(259, zlib_stream(d.bytes, filtered));
}

// Streams zlib refuses that libdeflate would take: the plain road leaves
// them to libpng, which refuses them as zlib does. The same files within
// deflate's limits take the plain road.
TEST(PngDecode, StreamsZlibRefusesAreRefused) {
  for (const auto& [name, png] : {std::pair{"286 literal/length and 30 distance codes", dynamic_block_png(286, 30)},
                                  std::pair{"fixed-code match of 258", fixed_block_png(285)}}) {
    const auto plain = decode_plain_png(png);
    ASSERT_TRUE(plain.has_value()) << name;
    EXPECT_TRUE(decode_picture(png).ok()) << name;
  }
  const std::pair<const char*, std::vector<uint8_t>> refused[] = {
      {"287 literal/length codes", dynamic_block_png(287, 30)},
      {"288 literal/length codes", dynamic_block_png(288, 1)},
      {"31 distance codes", dynamic_block_png(286, 31)},
      {"32 distance codes", dynamic_block_png(257, 32)},
      {"fixed-code symbol 286", fixed_block_png(286)},
      {"fixed-code symbol 287", fixed_block_png(287)},
  };
  for (const auto& [name, png] : refused) {
    EXPECT_FALSE(decode_plain_png(png).has_value()) << name;
    EXPECT_FALSE(decode_picture_rows(png).ok()) << name;
    const auto decoded = decode_picture(png);
    EXPECT_FALSE(decoded.ok()) << name;
    if (!decoded.ok()) {
      EXPECT_EQ(decoded.error().rfind("Format error decoding PNG: ", 0), 0u) << name << ": " << decoded.error();
    }
  }
}

// A stream cut short in a block whose code reads zero bits as a literal:
// the walk stops where the stream's bits run out, not at the size the
// picture declares (16384 x 8180 grey), which it would reach reading zeros.
TEST(ZlibStreamCheck, ShortStreamIsRefusedAtItsEnd) {
  DeflateBits d;
  d.put(1, 1);  // the last block
  d.put(2, 2);  // dynamic
  d.put(286 - 257, 5);
  d.put(0, 5);  // one distance code
  d.put(19 - 4, 4);
  const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (unsigned symbol : order) d.put(symbol < 16 ? 4 : 0, 3);
  for (unsigned s = 0; s < 286 + 1; ++s) d.code(s < 255 || s == 256 ? 8 : 0, 4);
  constexpr size_t kLiterals = 5;
  for (size_t i = 0; i < kLiterals; ++i) d.code(0x11, 8);  // literal 0x11; no end of block, no Adler sum
  std::vector<uint8_t> stream = {0x78, 0x01};
  stream.insert(stream.end(), d.bytes.begin(), d.bytes.end());

  const size_t declared = size_t{16384 + 1} * 8180;
  const ZlibStreamWalk walk = walk_zlib_stream(stream, declared);
  EXPECT_FALSE(walk.taken);
  // The bits left in the last byte, read on with zeros, may still make one
  // literal before the walk finds it has run past the end.
  EXPECT_GE(walk.made, kLiterals);
  EXPECT_LE(walk.made, kLiterals + 1);

  // The whole stream, with its end of block and Adler sum, is taken.
  d.code(255, 8);
  const std::vector<uint8_t> whole = zlib_stream(d.bytes, std::vector<uint8_t>(kLiterals, 0x11));
  EXPECT_TRUE(walk_zlib_stream(whole, kLiterals).taken);
}

// Whether bytes 1 to stride - 1 of the row at `row` are 0.
bool zero_after_first(const uint8_t* row, size_t stride) {
  return std::all_of(row + 1, row + stride, [](uint8_t v) { return v == 0; });
}

// The rows the walk marks as zero after their first byte are so, in
// streams of every compression level (stored blocks among them) over rows
// of zeros, rows with a byte set, random rows with runs of zeros and
// repeated rows, long enough that runs go out of a copy's reach; and, at
// the thorough levels over rows as long as a picture's, most rows of zeros
// are found. The walk takes the rows written again at once.
TEST(ZeroRuns, MarkedRowsAreZeroAtEveryLevel) {
  std::mt19937 rng(52);
  for (const size_t stride : {size_t{2}, size_t{17}, size_t{300}, size_t{3197}}) {
    const size_t rows = 300000 / stride;
    std::vector<uint8_t> data(stride * rows);
    for (size_t y = 0; y < rows; ++y) {
      uint8_t* row = data.data() + y * stride;
      const unsigned kind = rng() % 4;
      if (kind == 3 && y > 0) {
        std::copy(row - stride, row, row);
        continue;
      }
      row[0] = static_cast<uint8_t>(rng() % 5);
      std::fill(row + 1, row + stride, uint8_t{0});
      if (kind == 1) row[1 + rng() % (stride - 1)] = static_cast<uint8_t>(1 + rng() % 255);
      if (kind == 2) {
        for (size_t x = 1; x < stride; ++x) row[x] = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
      }
    }
    for (const int level : {0, 1, 6, 12}) {
      libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
      ASSERT_NE(compressor, nullptr);
      std::vector<uint8_t> stream(libdeflate_zlib_compress_bound(compressor, data.size()));
      stream.resize(libdeflate_zlib_compress(compressor, data.data(), data.size(), stream.data(), stream.size()));
      libdeflate_free_compressor(compressor);
      const std::string where = "stride " + std::to_string(stride) + ", level " + std::to_string(level);
      ASSERT_FALSE(stream.empty()) << where;

      ZeroRuns zeros(stride, rows);
      ASSERT_TRUE(walk_zlib_stream(stream, data.size(), &zeros, stride).taken) << where;
      // Rows taken at once still count: a byte more than the size given is refused.
      EXPECT_FALSE(walk_zlib_stream(stream, data.size() - 1, nullptr, stride).taken) << where;
      const std::vector<bool> marked = zeros.finish();
      ASSERT_EQ(marked.size(), rows) << where;
      size_t found = 0, zero_rows = 0;
      for (size_t y = 0; y < rows; ++y) {
        const bool zero = zero_after_first(data.data() + y * stride, stride);
        zero_rows += zero;
        found += marked[y];
        if (marked[y]) {
          EXPECT_TRUE(zero) << where << ", row " << y;
        }
      }
      if (level >= 6 && stride >= 300) {
        EXPECT_GT(found, zero_rows / 2) << where;
      }
    }
  }
}

// A plain PNG of libpng's making (zlib's stream, Up rows) has every row
// that repeats the one above marked so, and no other.
TEST(ZeroRuns, EveryRepeatedRowOfAPlainPngIsMarked) {
  std::mt19937 rng(53);
  const uint32_t w = 700, h = 300;
  std::vector<uint8_t> samples(size_t{w} * 4 * h, 255);
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = samples.data() + size_t{y} * w * 4;
    if (y > 0 && rng() % 4 != 0) {
      std::copy(row - size_t{w} * 4, row, row);
      continue;
    }
    for (uint32_t x = rng() % w; x < w; x += 1 + rng() % 40) row[4 * x] = static_cast<uint8_t>(rng());
  }
  PngRecipe recipe = png_recipe(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples);
  recipe.filters = PNG_FILTER_UP;
  const auto png = make_png(recipe);
  const auto filtered = inflate_plain_png(png);
  ASSERT_TRUE(filtered);
  ASSERT_EQ(filtered->repeats.size(), h);
  const size_t stride = size_t{w} * 4 + 1;
  size_t repeats = 0;
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = filtered->rows.get() + y * stride;
    const bool repeat = y > 0 && row[0] == 2 && zero_after_first(row, stride);
    repeats += repeat;
    EXPECT_EQ(filtered->repeats[y], repeat) << "row " << y;
  }
  EXPECT_GT(repeats, h / 2);
}

TEST(PngDecode, DataUrlsDecodeAndBadOnesAreRefused) {
  const auto png = make_png(png_recipe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255}));
  auto ok = decode_image_data(data_url(png));
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok.value().samples, (std::vector<uint8_t>{0, 255}));

  std::vector<uint8_t> truncated(png.begin(), png.end() - 20);
  std::vector<uint8_t> bad_crc = png;
  bad_crc[29] ^= 0xFF;  // the IHDR chunk's CRC

  struct Case {
    std::string text;
    std::string error_prefix;
  } cases[] = {
      {base64(png), "Invalid base64 image data"},  // no comma
      {"data:image/png;base64,", "Invalid base64 image data"},
      {"data:image/png;base64,!!!!", "Base64 Decode Error: Invalid byte 33, offset 0."},
      {"data:image/png;base64," + base64(png).substr(1), "Base64 Decode Error: "},
      {"data:image/png;base64," + base64(bytes_of("hello, not a picture")),
       "Image Load Error: The image format could not be determined"},
      {data_url(truncated), "Image Load Error: Format error decoding PNG: "},
      {data_url(bad_crc), "Image Load Error: Format error decoding PNG: "},
      {data_url(png_header_only(0, 10, 8, PNG_COLOR_TYPE_GRAY)), "Image Load Error: Format error decoding PNG: "},
      {data_url(png_header_only(10, 0, 8, PNG_COLOR_TYPE_GRAY)), "Image Load Error: Format error decoding PNG: "},
      // One row more than 512 MiB of RGBA.
      {data_url(png_header_only(16384, 8193, 8, PNG_COLOR_TYPE_RGB_ALPHA)), "Image Load Error: Memory limit exceeded"},
      {data_url(png_header_only(100000, 100000, 16, PNG_COLOR_TYPE_RGB_ALPHA)),
       "Image Load Error: Memory limit exceeded"},
      // Wider than libpng's default limit of a million, but small in bytes:
      // the size is judged by memory only, and the missing data then fails.
      {data_url(png_header_only(2000000, 1, 1, PNG_COLOR_TYPE_GRAY)), "Image Load Error: Format error decoding PNG: "},
  };
  for (const auto& c : cases) {
    auto r = decode_image_data(c.text);
    ASSERT_FALSE(r) << c.text.substr(0, 60);
    EXPECT_EQ(r.error().rfind(c.error_prefix, 0), 0u) << r.error();
  }
}

// A decodable 2 x 1 picture with ancillary chunks the decoder never reads:
// a gamma chunk of the wrong length, a text chunk without a keyword end, a
// profile that does not inflate.
std::vector<uint8_t> png_with_odd_ancillary_chunks() {
  const auto png = make_png(png_recipe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255}));
  std::vector<uint8_t> out(png.begin(), png.begin() + 33);  // signature and IHDR
  const auto add_chunk = [&](std::string type, std::vector<uint8_t> data) {
    std::vector<uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(data.size() >> s));
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc = testing::png_crc(body);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
  };
  add_chunk("gAMA", {1, 2, 3});
  add_chunk("tEXt", std::vector<uint8_t>(100, 'k'));
  add_chunk("iCCP", {'p', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

// Small inputs that ask for gigabytes: a text chunk declaring 1.4 GB, and a
// 2^28 x 1 picture of 16-bit RGBA (2 GiB a row). Each is decoded in a fresh
// process, whose peak address space may grow by less than 64 MiB: text
// chunks are skipped unread and sizes are judged before libpng allocates.
TEST(PngDecode, HugeDeclaredSizesCostNoMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a fork of this one
  const struct {
    const char* name;
    std::string text;
    std::string reply;
  } cases[] = {
      {"text chunk", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVf////mlUWHRrAAAA",
       "Image Load Error: Format error decoding PNG: unexpected end of data"},
      {"wide row", data_url(png_header_only(1u << 28, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA)),
       "Image Load Error: Memory limit exceeded: a 268435456 x 1 picture needs more than 536870912 bytes"},
      {"odd ancillary chunks", data_url(png_with_odd_ancillary_chunks()), "2 x 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          const size_t before = peak_address_space();
          auto r = decode_image_data(c.text);
          const size_t grown = peak_address_space() - before;
          const std::string reply =
              r ? std::to_string(r.value().width) + " x " + std::to_string(r.value().height) : r.error();
          std::fprintf(stderr, "reply: %s, peak grew by %zu KiB\n", reply.c_str(), grown >> 10);
          std::_Exit(reply == c.reply && grown < (64u << 20) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "reply")
        << c.name;
  }
}

TEST(PngDecode, WidthAboveLibpngsDefaultLimitIsRead) {
  PngRecipe s = png_recipe(1000001, 1, PNG_COLOR_TYPE_GRAY, 1, std::vector<uint8_t>(125001, 0xFF));
  auto r = decode_picture(make_png(s));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().width, 1000001u);
}

// --- encoding, turning, RGBA ------------------------------------------------

Picture sample_picture(PixelLayout layout, uint8_t depth, uint32_t w, uint32_t h) {
  Picture p{w, h, layout, depth, {}};
  p.samples.resize(bytes_per_pixel(p) * w * h);
  for (size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = static_cast<uint8_t>(i * 7 + 3);
  return p;
}

TEST(PngEncode, RoundTripsEveryLayoutAndDepth) {
  for (PixelLayout layout : {PixelLayout::grey, PixelLayout::grey_alpha, PixelLayout::rgb, PixelLayout::rgba}) {
    for (uint8_t depth : {uint8_t{8}, uint8_t{16}}) {
      const Picture p = sample_picture(layout, depth, 5, 3);
      auto png = encode_png(p);
      ASSERT_TRUE(png) << png.error();
      auto back = decode_image_data(png_data_url(png.value()));
      ASSERT_TRUE(back) << back.error();
      EXPECT_EQ(back.value().layout, layout);
      EXPECT_EQ(back.value().bit_depth, depth);
      EXPECT_EQ(back.value().samples, p.samples);
    }
  }
}

TEST(PngEncode, RefusesSamplesThatDoNotFitTheSize) {
  Picture p = sample_picture(PixelLayout::rgb, 8, 4, 4);
  p.samples.pop_back();
  EXPECT_FALSE(encode_png(p));
}

TEST(QuarterTurn, TurnsClockwise) {
  // 3 wide, 2 high, grey with alpha (two bytes a pixel):
  //   1 2 3        4 1
  //   4 5 6   ->   5 2
  //                6 3
  const Picture p{3, 2, PixelLayout::grey_alpha, 8, {1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 16}};
  const Picture t = turn_quarter_clockwise(p);
  ASSERT_EQ(t.width, 2u);
  ASSERT_EQ(t.height, 3u);
  EXPECT_EQ(t.layout, p.layout);
  EXPECT_EQ(t.bit_depth, p.bit_depth);
  EXPECT_EQ(t.samples, (std::vector<uint8_t>{4, 14, 1, 11, 5, 15, 2, 12, 6, 16, 3, 13}));
  // Four turns give the picture back.
  EXPECT_EQ(turn_quarter_clockwise(turn_quarter_clockwise(turn_quarter_clockwise(t))).samples, p.samples);
}

// GCC 12 at -O2 and above takes the vectors of this table for uninitialised
// when it inlines their copies (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(Rgba, EveryLayoutBecomesFourBytes) {
  struct Case {
    Picture picture;
    std::vector<uint8_t> rgba;
  } cases[] = {
      {{1, 1, PixelLayout::grey, 8, {77}}, {77, 77, 77, 255}},
      {{1, 1, PixelLayout::grey_alpha, 8, {77, 9}}, {77, 77, 77, 9}},
      {{1, 1, PixelLayout::rgb, 8, {1, 2, 3}}, {1, 2, 3, 255}},
      {{1, 1, PixelLayout::rgba, 8, {1, 2, 3, 4}}, {1, 2, 3, 4}},
      // 16-bit: (v + 128) / 257; 0x8000 gives 128, 0x7FFF gives 127.
      {{1, 1, PixelLayout::grey_alpha, 16, {0x80, 0x00, 0xFF, 0xFF}}, {128, 128, 128, 255}},
      {{1, 1, PixelLayout::rgb, 16, {0x7F, 0xFF, 0, 0, 0xFF, 0xFF}}, {127, 0, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(to_rgba8(c.picture), c.rgba);
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vorpin
