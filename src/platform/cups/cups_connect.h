// A scheduler connection whose waits are bounded: the connect and every
// wait for a reply give up after the given time instead of hanging on a
// scheduler that accepts and never answers.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/cups/cups_client.h"

namespace vorpin::cups {

// The default bound of a printer listing's connect and of each reply.
inline constexpr std::chrono::milliseconds kListingTimeout{5000};

// A connection to the scheduler (CUPS_SERVER or client.conf), or null when
// it cannot be reached within `timeout`; `why` then receives the cause
// (see unreachable_cause).
HttpPtr connect_bounded(std::chrono::milliseconds timeout, std::string* why = nullptr);

// "cannot reach the print scheduler: SERVER: DETAIL", the cause of a failure
// to connect or of a connection lost mid-request.
std::string unreachable_cause(std::string_view detail);

}  // namespace vorpin::cups
