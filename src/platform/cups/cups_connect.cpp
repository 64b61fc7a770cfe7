// A scheduler connection whose waits are bounded.
#include "platform/cups/cups_connect.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>

namespace vorpin::cups {

namespace {

// Called when a reply takes longer than the bound: stop waiting.
int give_up(http_t*, void*) { return 0; }

}  // namespace

// Connects with the bound, then bounds each wait of the requests on it.
HttpPtr connect_bounded(std::chrono::milliseconds timeout, std::string* why) {
  const int msec = static_cast<int>(std::clamp<long long>(timeout.count(), 1, INT_MAX));
  errno = 0;
  HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr));
  if (http) {
    httpSetTimeout(http.get(), msec / 1000.0, give_up, nullptr);
  } else if (why) {
    // libcups closes the failed socket before returning, which may leave
    // errno at EBADF: a socket path is checked on its own.
    const int error = errno;
    const char* server = cupsServer();
    struct stat info;
    if (server[0] == '/' && ::stat(server, &info) != 0) {
      *why = unreachable_cause(std::strerror(errno));
    } else {
      *why = unreachable_cause(error != 0 && error != EBADF ? std::strerror(error) : "no connection");
    }
  }
  return http;
}

std::string unreachable_cause(std::string_view detail) {
  // The scheduler's socket, or its host and port.
  const std::string server = cupsServer();
  std::string cause = "cannot reach the print scheduler: " + server;
  if (!server.starts_with("/")) cause += ":" + std::to_string(ippPort());
  cause += ": ";
  cause += detail;
  return cause;
}

}  // namespace vorpin::cups
