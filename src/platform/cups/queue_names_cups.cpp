// The scheduler's plain list of queue names on libcups.
#include "platform/cups/queue_names_cups.h"

#include <mutex>

namespace vorpin {

namespace {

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

// The failure of a refused listing: the user's refusals apart from the
// rest; "service unavailable" is a scheduler not reached.
NameListingFailure name_listing_failure(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return {NameListingFailureKind::kDenied, 0};
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return {NameListingFailureKind::kUnreachable, 0};
    default:
      return {NameListingFailureKind::kRefused, static_cast<uint32_t>(status)};
  }
}

}  // namespace

// One enumeration, on a connection of its own.
Outcome<std::vector<std::string>, NameListingFailure> CupsQueueNameListing::list_queue_names() {
  cups::HttpPtr http = cups::connect_bounded(timeout_);
  if (!http) return NameListingFailure{NameListingFailureKind::kUnreachable, 0};
  Dests dests;
  {
    // libcups reads the user's lpoptions for the destinations.
    std::lock_guard lock(cups::lpoptions_mutex());
    dests.count_ = cupsGetDests2(http.get(), &dests.dests_);
  }
  const ipp_status_t status = cupsLastError();
  // No queues at all is "not found", an empty listing.
  if (dests.count_ == 0 && status >= IPP_STATUS_REDIRECTION_OTHER_SITE && status != IPP_STATUS_ERROR_NOT_FOUND) {
    return name_listing_failure(status);
  }
  std::vector<std::string> names;
  for (int i = 0; i < dests.count_; ++i) {
    const cups_dest_t& d = dests.dests_[i];
    if (d.instance == nullptr && d.name != nullptr) names.emplace_back(d.name);
  }
  return names;
}

}  // namespace vorpin
