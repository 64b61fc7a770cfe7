// The timestamp text the label store writes: UTC in RFC 3339 form.
#include "label_store/timestamp.h"

#include <cstdio>

namespace vorpin {

std::string format_storage_timestamp(StorageTime time) {
  using namespace std::chrono;
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  const long long nanos = (time - floor<seconds>(time)).count();

  char text[64];
  int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                             static_cast<long long>(clock.hours().count()),
                             static_cast<long long>(clock.minutes().count()),
                             static_cast<long long>(clock.seconds().count()));
  // The fraction in as few of 3, 6 or 9 digits as hold it exactly.
  if (nanos % 1'000'000 == 0) {
    if (nanos != 0) length += std::snprintf(text + length, sizeof text - length, ".%03lld", nanos / 1'000'000);
  } else if (nanos % 1'000 == 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%06lld", nanos / 1'000);
  } else {
    length += std::snprintf(text + length, sizeof text - length, ".%09lld", nanos);
  }
  return std::string(text, length) + "+00:00";
}

std::string storage_timestamp_now() {
  // The clock in steps of 100 ns, the precision stored times have always had.
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  const auto now = std::chrono::floor<Ticks>(std::chrono::system_clock::now());
  return format_storage_timestamp(std::chrono::time_point_cast<std::chrono::nanoseconds>(now));
}

}  // namespace vorpin
