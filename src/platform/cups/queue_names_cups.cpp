// The scheduler's plain list of queue names on libcups.
#include "platform/cups/queue_names_cups.h"

#include "platform/cups/dest_list.h"

namespace vorpin {

namespace {

// The failure of a refused listing: the user's refusals apart from the
// rest; "service unavailable" is a scheduler not reached.
NameListingFailure name_listing_failure(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return {NameListingFailureKind::kDenied, 0, {}};
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return {NameListingFailureKind::kUnreachable, 0, {}};
    default:
      return {NameListingFailureKind::kRefused, static_cast<uint32_t>(status), {}};
  }
}

}  // namespace

// One enumeration, on a connection of its own.
Outcome<std::vector<std::string>, NameListingFailure> CupsQueueNameListing::list_queue_names() {
  std::string why;
  cups::HttpPtr http = cups::connect_bounded(timeout_, &why);
  if (!http) return NameListingFailure{NameListingFailureKind::kUnreachable, 0, why};
  const cups::DestList dests = cups::DestList::read(http.get());
  // No queues at all is "not found", an empty listing.
  if (auto bound = cups::gave_up_after(http.get())) {
    return NameListingFailure{NameListingFailureKind::kUnreachable, 0, cups::scheduler_silent_cause(*bound)};
  }
  if (!dests.answered()) {
    NameListingFailure failure = name_listing_failure(dests.status());
    if (failure.kind == NameListingFailureKind::kUnreachable || !cups::failed_status(dests.status())) {
      failure = {NameListingFailureKind::kUnreachable, 0, cups::scheduler_lost_cause(http.get())};
    }
    return failure;
  }
  std::vector<std::string> names;
  for (const cups_dest_t& d : dests.all()) {
    if (d.instance == nullptr && d.name != nullptr) names.emplace_back(d.name);
  }
  return names;
}

}  // namespace vorpin
