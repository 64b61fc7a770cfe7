// The paper a label is printed on: a listed size within 1 mm either way
// round, a custom range (on its bound within 1 mm, and along a tape), the
// nearest sizes and the custom range of a refusal and the band on a turned
// label. The sizes are those Debian's DYMO LabelWriter 450 driver lists (a
// few of them) and its custom range, and the tapes of its P-touch PT-P700
// driver with its custom range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paper_sizes.h"

namespace vorpin {
namespace {

// Hundredths of a mm from PostScript points, as the scheduler lists them.
constexpr int32_t pt(double points) { return static_cast<int32_t>(points * 2540.0 / 72.0 + 0.5); }

const std::vector<ListedPaper> kLabelWriter = {
    {pt(162), pt(90), {pt(2.88), pt(4.32), pt(2.88), pt(4.32)}, {}},        // 11354: 57.15 x 31.75
    {pt(78.96), pt(252), {pt(4.32), pt(16.56), pt(2.88), pt(4.32)}, {}},    // 99010: 27.86 x 88.9
    {pt(78.96), pt(252), {pt(4.32), pt(16.56), pt(2.88), pt(4.32)}, {}},    // 30252, the same size again
    {pt(72), pt(72), {pt(4.08), pt(6.72), pt(2.88), pt(4.32)}, {}},         // 30332: 25.4 x 25.4
    {pt(54), pt(144), {pt(4.08), pt(16.32), pt(2.88), pt(4.32)}, {}},       // 11355: 19.05 x 50.8
    {pt(153.6), pt(63.12), {0, pt(4.32), pt(2.88), pt(4.32)}, {}},          // 11351: 54.19 x 22.27
    {pt(295.92), pt(451.92), {pt(4.08), pt(15.84), pt(3.84), pt(4.08)}, {}}, // 4 x 6 in: 104.39 x 159.43
};
const std::vector<PaperRange> kCustom = {{pt(10), pt(161.28), pt(10), pt(7680)}};  // up to 56.9 mm wide

// The tapes, each listed 284 pt long; custom sizes from 36 pt either way.
const std::vector<ListedPaper> kTapes = {
    {pt(34), pt(284), {}, "tz-12"},  // 11.99 x 100.19
    {pt(51), pt(284), {}, "tz-18"},  // 17.99 x 100.19
    {pt(68), pt(284), {}, "tz-24"},  // 23.99 x 100.19
};
const std::vector<PaperRange> kTapeCustom = {{pt(36), pt(100000), pt(36), pt(100000)}};

using Kind = PaperChoice::Kind;

TEST(PaperSizesTest, ChoosesAListedSizeEitherWayRoundElseTheCustomRange) {
  struct Case {
    const char* what;
    int32_t width, length;
    Kind kind;
    size_t listed;
    bool turned;
  };
  const Case cases[] = {
      {"57 x 32 on 57.15 x 31.75", 5700, 3200, Kind::kListed, 0, false},
      {"1 mm off a side still takes it", 5615, 3075, Kind::kListed, 0, false},
      {"28 x 89 on 27.86 x 88.9", 2800, 8900, Kind::kListed, 1, false},
      {"89 x 28 turned onto 27.86 x 88.9", 8900, 2800, Kind::kListed, 1, true},
      {"25 x 25 on 25.4 x 25.4 before the custom range", 2500, 2500, Kind::kListed, 3, false},
      {"50 x 30 custom", 5000, 3000, Kind::kCustom, 0, false},
      {"30 x 50 custom, not turned onto anything", 3000, 5000, Kind::kCustom, 0, false},
      {"104 x 159 on 4 x 6 in", 10400, 15900, Kind::kListed, 6, false},
      {"159 x 104 turned onto 4 x 6 in", 15900, 10400, Kind::kListed, 6, true},
      {"58.2 x 32 is more than 1 mm off and too wide", 5820, 3200, Kind::kRefused, 0, false},
      {"120 x 40 fits nothing", 12000, 4000, Kind::kRefused, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PaperChoice choice = choose_paper(kLabelWriter, kCustom, c.width, c.length);
    EXPECT_EQ(choice.kind, c.kind);
    if (c.kind == Kind::kListed) {
      EXPECT_EQ(kLabelWriter[choice.listed].width, kLabelWriter[c.listed].width);
      EXPECT_EQ(kLabelWriter[choice.listed].length, kLabelWriter[c.listed].length);
      EXPECT_EQ(choice.turned, c.turned);
    }
  }
  // Without listed sizes or ranges nothing is taken.
  EXPECT_EQ(choose_paper({}, {}, 5000, 3000).kind, Kind::kRefused);
}

TEST(PaperSizesTest, ATapeTakesALabelAcrossItAtAnyLengthAndASideNearABoundOnIt) {
  struct Case {
    const char* what;
    const std::vector<ListedPaper>& listed;
    const std::vector<PaperRange>& ranges;
    int32_t width, length;
    Kind kind;
    bool turned;
    int32_t paper_width, paper_length;  // the listed size, or the custom size the job asks for
  };
  const Case cases[] = {
      {"100 x 12 turned onto the 12 mm tape", kTapes, kTapeCustom, 10000, 1200, Kind::kListed, true, pt(34), pt(284)},
      {"24 x 100 on the 24 mm tape", kTapes, kTapeCustom, 2400, 10000, Kind::kListed, false, pt(68), pt(284)},
      {"60 x 24 along the 24 mm tape, 60 mm long", kTapes, kTapeCustom, 6000, 2400, Kind::kCustom, true, pt(68), 6000},
      {"12 x 50 on the custom sizes' 12.7 mm bound", kTapes, kTapeCustom, 1200, 5000, Kind::kCustom, false, pt(36),
       5000},
      {"18 x 30 across the 18 mm tape", kTapes, kTapeCustom, 1800, 3000, Kind::kCustom, false, 1800, 3000},
      {"30 x 30 is wider than any tape either way", kTapes, kTapeCustom, 3000, 3000, Kind::kRefused, false, 0, 0},
      {"11.6 x 50 is more than 1 mm below the bound", kTapes, kTapeCustom, 1160, 5000, Kind::kRefused, false, 0, 0},
      {"50 x 2710 on the DYMO's longest custom size", kLabelWriter, kCustom, 5000, 271000, Kind::kCustom, false, 5000,
       pt(7680)},
      // The DYMO's custom sizes end narrower than its widest listed size:
      // a label beyond them is not turned onto them.
      {"120 x 50 is refused on the DYMO", kLabelWriter, kCustom, 12000, 5000, Kind::kRefused, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PaperChoice choice = choose_paper(c.listed, c.ranges, c.width, c.length);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.turned, c.turned);
    if (c.kind == Kind::kListed) {
      EXPECT_EQ(c.listed[choice.listed].width, c.paper_width);
      EXPECT_EQ(c.listed[choice.listed].length, c.paper_length);
    }
    if (c.kind == Kind::kCustom) {
      EXPECT_EQ(choice.width, c.paper_width);
      EXPECT_EQ(choice.length, c.paper_length);
    }
  }
}

TEST(PaperSizesTest, ARefusalNamesTheNearestSizesEachOnce) {
  struct Case {
    int32_t width, length;
    std::vector<ListedPaper> listed;
    std::vector<PaperRange> ranges;
    std::string text;
  };
  const Case cases[] = {
      {12000, 4000, kLabelWriter, kCustom,
       "this printer takes 19.05 x 50.8 mm, 27.86 x 88.9 mm, 54.19 x 22.27 mm and 57.15 x 31.75 mm labels or any "
       "size from 3.53 x 3.53 to 56.9 x 2709.33 mm; 120 x 40 mm fits none of them"},
      // A tape's custom sizes end at its widest tape.
      {3000, 3000, kTapes, kTapeCustom,
       "this printer takes 11.99 x 100.19 mm, 17.99 x 100.19 mm and 23.99 x 100.19 mm labels or any size from "
       "12.7 x 12.7 to 23.99 x 35277.78 mm; 30 x 30 mm fits none of them"},
      // Either way round counts as near: 160 x 100 is nearest 4 x 6 in.
      {16000, 10000, {kLabelWriter[0], kLabelWriter[6]}, {},
       "this printer takes 57.15 x 31.75 mm and 104.39 x 159.43 mm labels; 160 x 100 mm fits none of them"},
      {5020, 3000, {kLabelWriter[1], kLabelWriter[2]}, {},
       "this printer takes 27.86 x 88.9 mm labels; 50.2 x 30 mm fits none of them"},
      {30000, 3000, {}, kCustom,
       "this printer takes any size from 3.53 x 3.53 to 56.9 x 2709.33 mm; 300 x 30 mm is outside them"},
      {5000, 3000, {}, {}, "this printer lists no label size; 50 x 30 mm fits none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paper_refusal_text(c.listed, c.ranges, c.width, c.length), c.text);
  }
  // Nearest first, either way round, a size listed twice once.
  const auto nearest = nearest_papers(kLabelWriter, 8900, 2800, 3);
  ASSERT_EQ(nearest.size(), 3u);
  EXPECT_EQ(nearest[0]->length, pt(252));
  EXPECT_EQ(nearest[1]->width, pt(162));    // 57.15 x 31.75: 35.6 mm off in all
  EXPECT_EQ(nearest[2]->width, pt(153.6));  // 54.19 x 22.27: 40.5 mm off
}

TEST(PaperSizesTest, TheMarginsOfATurnedLabelAreTurnedBack) {
  // 99010 as listed: 5.84 mm at the top, 1.52 mm left and bottom, 1.02 mm right.
  const PaperMargins listed = kLabelWriter[1].margins;
  const PaperMargins same = margins_on_label(listed, false);
  EXPECT_EQ(same.top, listed.top);
  EXPECT_EQ(same.left, listed.left);
  // Turned, the label's top lies along the paper's right edge, its left
  // along the paper's top.
  const PaperMargins turned = margins_on_label(listed, true);
  EXPECT_EQ(turned.left, 584);
  EXPECT_EQ(turned.top, 102);
  EXPECT_EQ(turned.right, 152);
  EXPECT_EQ(turned.bottom, 152);
  EXPECT_EQ(paper_size_text(pt(78.96), pt(252)), "27.86 x 88.9 mm");
}

}  // namespace
}  // namespace vorpin
