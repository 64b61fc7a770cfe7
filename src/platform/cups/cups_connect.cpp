// A scheduler connection whose waits are bounded.
#include "platform/cups/cups_connect.h"

#include <algorithm>
#include <climits>

namespace vorpin::cups {

namespace {

// Called when a reply takes longer than the bound: stop waiting.
int give_up(http_t*, void*) { return 0; }

}  // namespace

// Connects with the bound, then bounds each wait of the requests on it.
HttpPtr connect_bounded(std::chrono::milliseconds timeout) {
  const int msec = static_cast<int>(std::clamp<long long>(timeout.count(), 1, INT_MAX));
  HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr));
  if (http) httpSetTimeout(http.get(), msec / 1000.0, give_up, nullptr);
  return http;
}

}  // namespace vorpin::cups
