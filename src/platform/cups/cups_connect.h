// Connections whose waits are bounded, to the scheduler or to a printer's
// own service: the connect and the call made on the connection give up once
// the given time has passed since it was opened (or since restart_bound),
// however the time went: on a peer that accepts and never answers, or on one
// that answers a byte at a time. A connection on which a wait gave up is
// spent: every later wait on it gives up at once, so a call that chains
// requests (cupsGetDests2 asks several times, libcups reconnects) waits out
// its bound once, not once per request.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cups/cups_client.h"

namespace vorpin::cups {

// The default bound of a printer listing: its connect and the whole call.
inline constexpr std::chrono::milliseconds kListingTimeout{5000};

// A connection to the scheduler (CUPS_SERVER or client.conf), or null when
// it cannot be reached within `timeout`; `why` then receives the cause
// (see unreachable_cause).
HttpPtr connect_bounded(std::chrono::milliseconds timeout, std::string* why = nullptr);

// A connection to a printer's own service, bounded the same way; null when
// it cannot be reached, with errno telling why.
HttpPtr connect_host_bounded(const std::string& host, int port, http_encryption_t encryption,
                             std::chrono::milliseconds timeout);

// A new call on a kept connection: its bound counts from now. A spent
// connection stays spent.
void restart_bound(http_t* http);

// The bound a wait on `http` gave up after; none while every wait on it
// was answered in time (or when it is no bounded connection).
std::optional<std::chrono::milliseconds> gave_up_after(const http_t* http);

// "10 s", "2.5 s": a bound as its reader takes it in.
std::string seconds_text(std::chrono::milliseconds bound);

// "cannot reach the print scheduler: SERVER: DETAIL", the cause of a failure
// to connect or of a connection lost mid-request.
std::string unreachable_cause(std::string_view detail);

// "the print scheduler did not answer within 10 s".
std::string scheduler_silent_cause(std::chrono::milliseconds bound);

// Why a request on a scheduler connection failed without a status of its
// own: the bound it waited out, else the connection's error, never a
// status left over from an earlier request.
std::string scheduler_lost_cause(const http_t* http);

}  // namespace vorpin::cups
