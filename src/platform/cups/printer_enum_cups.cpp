// The spooler's printer listing on libcups.
#include "platform/cups/printer_enum_cups.h"

#include <climits>
#include <mutex>

namespace vorpin {

namespace {

// The room a listing of names takes: each name with its terminating NUL.
uint64_t room_for(const std::vector<std::string>& names) {
  uint64_t room = 0;
  for (const std::string& n : names) room += n.size() + 1;
  return room;
}

// Destinations from cupsGetDests2, freed with their count.
class Dests {
 public:
  Dests() = default;
  ~Dests() { cupsFreeDests(count_, dests_); }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;
  int count_ = 0;
  cups_dest_t* dests_ = nullptr;
};

}  // namespace

// Each call asks the scheduler anew, as the spooler's two calls do.
bool CupsPrinterEnumerator::enumerate(std::vector<std::string>& names, uint32_t& error) {
  cups::HttpPtr http = cups::connect_bounded(timeout_);
  if (!http) {
    error = printer_enum_error::kServerUnavailable;
    return false;
  }
  Dests dests;
  {
    // libcups reads the user's lpoptions for the destinations.
    std::lock_guard lock(cups::lpoptions_mutex());
    dests.count_ = cupsGetDests2(http.get(), &dests.dests_);
  }
  const ipp_status_t status = cupsLastError();
  // No queues at all is "not found", an empty listing.
  if (dests.count_ == 0 && status >= IPP_STATUS_REDIRECTION_OTHER_SITE && status != IPP_STATUS_ERROR_NOT_FOUND) {
    error = cups::error_code_for(status);
    return false;
  }
  for (int i = 0; i < dests.count_; ++i) {
    const cups_dest_t& d = dests.dests_[i];
    if (d.instance == nullptr && d.name != nullptr) names.emplace_back(d.name);
  }
  return true;
}

// Nothing to list succeeds; else the room the names need.
bool CupsPrinterEnumerator::size_listing(uint32_t& needed, uint32_t& error) {
  std::vector<std::string> names;
  if (!enumerate(names, error)) return false;
  if (names.empty()) return true;
  const uint64_t room = room_for(names);
  needed = room > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(room);
  error = printer_enum_error::kInsufficientBuffer;
  return false;
}

// A listing that has grown past the room since the first call is refused
// as the spooler refuses it.
bool CupsPrinterEnumerator::fill_listing(uint32_t room, std::vector<SpoolerPrinterRecord>& records, uint32_t& error) {
  std::vector<std::string> names;
  if (!enumerate(names, error)) return false;
  if (room_for(names) > room) {
    error = printer_enum_error::kInsufficientBuffer;
    return false;
  }
  records.clear();
  for (std::string& n : names) records.push_back({std::move(n)});
  return true;
}

}  // namespace vorpin
