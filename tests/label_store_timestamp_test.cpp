// The storage timestamp text: date, time, the shortest exact fraction and
// the fixed offset.
#include <gtest/gtest.h>

#include <regex>

#include "label_store/timestamp.h"

namespace vorpin {
namespace {

using namespace std::chrono;

struct TimestampCase {
  StorageTime time;
  const char* text;
};

// 2025-03-04T05:06:07 UTC.
const StorageTime kBase = sys_days{2025y / March / 4} + 5h + 6min + 7s;

// The fraction comes in groups of three digits, and the shortest group count that loses nothing is
// expected. 250100us is no whole number of milliseconds, so it takes six digits, and zeros inside
// a group stay: 123456700ns gives .123456700. The 1969 case lies before the epoch, where rounding
// towards zero would give the wrong second.
TEST(StorageTimestamp, FractionTakesTheFewestExactDigits) {
  const TimestampCase cases[] = {
      {kBase, "2025-03-04T05:06:07+00:00"},
      {kBase + 250ms, "2025-03-04T05:06:07.250+00:00"},
      {kBase + 250100us, "2025-03-04T05:06:07.250100+00:00"},
      {kBase + 250100300ns, "2025-03-04T05:06:07.250100300+00:00"},
      {kBase + 123456700ns, "2025-03-04T05:06:07.123456700+00:00"},
      {kBase + 1ns, "2025-03-04T05:06:07.000000001+00:00"},
      {kBase + 1us, "2025-03-04T05:06:07.000001+00:00"},
      {kBase + 999ms, "2025-03-04T05:06:07.999+00:00"},
      {sys_days{1970y / January / 1}, "1970-01-01T00:00:00+00:00"},
      {sys_days{2024y / February / 29} + 23h + 59min + 59s, "2024-02-29T23:59:59+00:00"},
      {sys_days{1969y / December / 31} + 23h + 59min + 59s + 500ms, "1969-12-31T23:59:59.500+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_storage_timestamp(c.time), c.text);
}

// The clock's value is unknown here, so just the shape is checked. The fraction is optional
// because a reading can fall on a whole second.
TEST(StorageTimestamp, NowHasTheStorageForm) {
  const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)");
  EXPECT_TRUE(std::regex_match(storage_timestamp_now(), form)) << storage_timestamp_now();
}

}  // namespace
}  // namespace vorpin
