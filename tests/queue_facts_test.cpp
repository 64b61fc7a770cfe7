// The queue's facts that need no scheduler: media names and sizes,
// resolutions, the custom size check.
#include <gtest/gtest.h>

#include "platform/cups/queue_facts.h"

namespace vorpin::cups {
namespace {

TEST(CupsMedia, CustomNamesInTenthsOfAMillimetre) {
  EXPECT_EQ(custom_media_name(500, 300), "Custom.50x30mm");
  EXPECT_EQ(custom_media_name(502, 295), "Custom.50.2x29.5mm");
  EXPECT_EQ(custom_media_name(5, 10), "Custom.0.5x1mm");
  EXPECT_EQ(custom_media_name(32767, 32767), "Custom.3276.7x3276.7mm");
}

TEST(CupsMedia, SizesOfMediaNames) {
  struct Case {
    const char* name;
    int32_t w, h;  // hundredths of a mm; 0: unknown
  };
  const Case cases[] = {
      {"Custom.50x30mm", 5000, 3000}, {"Custom.50.2x29.5mm", 5020, 2950}, {"iso_a4_210x297mm", 21000, 29700},
      {"custom_4x5in_4x5in", 10160, 12700}, {"A4", 21000, 29700}, {"na_letter_8.5x11in", 21590, 27940},
      {"nonsense", 0, 0}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    auto size = media_size(c.name);
    if (c.w == 0) {
      EXPECT_FALSE(size) << c.name;
    } else {
      ASSERT_TRUE(size) << c.name;
      EXPECT_EQ(size->first, c.w) << c.name;
      EXPECT_EQ(size->second, c.h) << c.name;
    }
  }
}

TEST(CupsResolution, OptionValues) {
  using R = std::optional<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(parse_resolution("203dpi"), R({203, 203}));
  EXPECT_EQ(parse_resolution("300x600dpi"), R({300, 600}));
  EXPECT_EQ(parse_resolution("118dpcm"), R({300, 300}));
  for (const char* bad : {"", "dpi", "0dpi", "-3dpi", "300", "300x", "300xdpi", "300dpix", "abc"}) {
    EXPECT_EQ(parse_resolution(bad), std::nullopt) << bad;
  }
}

TEST(CupsQueue, CustomSizeCheck) {
  QueueFacts none;  // a raw queue reports no sizes: any size
  EXPECT_TRUE(queue_takes_size(none, 999999, 1));

  QueueFacts label;  // the ZPL driver's range, 12.7..203.2 x 12.7..1270 mm, and one size
  label.reports_sizes = true;
  label.custom_ranges.push_back(SizeRange{1270, 20320, 1270, 127000});
  label.sizes.emplace_back(21000, 29700);
  EXPECT_TRUE(queue_takes_size(label, 5000, 3000));
  EXPECT_TRUE(queue_takes_size(label, 1270, 127000));
  // A side within 1 mm of a bound is printed on the bound; further off, refused.
  EXPECT_TRUE(queue_takes_size(label, 1260, 3000));
  EXPECT_TRUE(queue_takes_size(label, 1170, 3000));
  EXPECT_FALSE(queue_takes_size(label, 1169, 3000));
  EXPECT_FALSE(queue_takes_size(label, 25000, 3000));
  EXPECT_TRUE(queue_takes_size(label, 5000, 127100));
  EXPECT_FALSE(queue_takes_size(label, 5000, 127100 + 1));
  EXPECT_TRUE(queue_takes_size(label, 21000, 29700));  // the listed A4, outside the range
  EXPECT_TRUE(queue_takes_size(label, 20990, 29704));  // within a tenth of a mm

  QueueFacts fixed;  // sizes only: nothing custom
  fixed.reports_sizes = true;
  fixed.sizes.emplace_back(21000, 29700);
  EXPECT_FALSE(queue_takes_size(fixed, 5000, 3000));
}

}  // namespace
}  // namespace vorpin::cups
