// The timestamp text the label store writes: UTC in RFC 3339 form.
#pragma once

#include <chrono>
#include <string>

namespace vorpin {

using StorageTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// "YYYY-MM-DDTHH:MM:SS" + a fraction of 0, 3, 6 or 9 digits (the fewest that
// hold it exactly) + "+00:00".
std::string format_storage_timestamp(StorageTime time);

// The storage timestamp of the present moment, to 100 ns.
std::string storage_timestamp_now();

}  // namespace vorpin
