// Connections whose waits are bounded.
#include "platform/cups/cups_connect.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

namespace vorpin::cups {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for more of an answer is looked at: libcups calls back
// each time a wait has lasted this long, and the call gives up there once
// its time is over. A peer that sends less than a byte a step is caught
// however long it keeps it up.
constexpr std::chrono::milliseconds kWaitStep{100};

struct WaitBound {
  std::chrono::milliseconds bound;
  std::atomic<Clock::rep> deadline;  // of the call on the connection, steady clock ticks
  std::atomic<bool> spent{false};
};

Clock::rep deadline_from_now(std::chrono::milliseconds bound) { return (Clock::now() + bound).time_since_epoch().count(); }

// The bounds of the open connections. Each is read and changed only by the
// thread that uses its connection; the table itself is shared.
std::mutex& bounds_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_map<const http_t*, std::unique_ptr<WaitBound>>& bounds() {
  static std::unordered_map<const http_t*, std::unique_ptr<WaitBound>> table;
  return table;
}

WaitBound* bound_of(const http_t* http) {
  std::lock_guard lock(bounds_mutex());
  const auto found = bounds().find(http);
  return found == bounds().end() ? nullptr : found->second.get();
}

// Called by libcups when a wait has lasted kWaitStep: 1 waits on, 0 gives up.
int wait_on(http_t*, void* data) {
  auto& wait = *static_cast<WaitBound*>(data);
  if (!wait.spent) {
    if (Clock::now().time_since_epoch().count() < wait.deadline.load()) return 1;
    wait.spent = true;
  }
  return 0;
}

int to_msec(std::chrono::milliseconds timeout) {
  return static_cast<int>(std::clamp<long long>(timeout.count(), 1, INT_MAX));
}

// Bounds every wait of the requests on a new connection.
void bound_waits(http_t* http, std::chrono::milliseconds timeout) {
  auto wait = std::make_unique<WaitBound>();
  wait->bound = std::chrono::milliseconds(to_msec(timeout));
  wait->deadline = deadline_from_now(wait->bound);
  WaitBound* data = wait.get();
  {
    std::lock_guard lock(bounds_mutex());
    bounds()[http] = std::move(wait);
  }
  httpSetTimeout(http, std::chrono::duration<double>(kWaitStep).count(), wait_on, data);
}

}  // namespace

void HttpClose::operator()(http_t* http) const {
  {
    std::lock_guard lock(bounds_mutex());
    bounds().erase(http);
  }
  httpClose(http);
}

HttpPtr connect_bounded(std::chrono::milliseconds timeout, std::string* why) {
  errno = 0;
  HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, to_msec(timeout),
                            nullptr));
  if (http) {
    bound_waits(http.get(), timeout);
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

HttpPtr connect_host_bounded(const std::string& host, int port, http_encryption_t encryption,
                             std::chrono::milliseconds timeout) {
  errno = 0;
  const Clock::time_point started = Clock::now();
  HttpPtr http(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, encryption, 1, to_msec(timeout), nullptr));
  if (http) {
    bound_waits(http.get(), timeout);
  } else if (Clock::now() - started >= timeout / 2) {
    errno = ETIMEDOUT;
  } else if (errno == 0 || errno == EBADF) {
    // libcups closes the failed socket before returning, which may leave
    // errno at EBADF: the connect alone, tried once more, tells why.
    http_addrlist_t* addresses = httpAddrGetList(host.c_str(), AF_UNSPEC, std::to_string(port).c_str());
    int fd = -1;
    errno = 0;
    if (http_addrlist_t* connected = httpAddrConnect2(addresses, &fd, to_msec(timeout), nullptr)) {
      httpAddrClose(&connected->addr, fd);
      errno = ETIMEDOUT;
    }
    const int error = errno;
    httpAddrFreeList(addresses);
    errno = error;
  }
  return http;
}

void restart_bound(http_t* http) {
  if (WaitBound* wait = bound_of(http)) wait->deadline = deadline_from_now(wait->bound);
}

std::optional<std::chrono::milliseconds> gave_up_after(const http_t* http) {
  const WaitBound* wait = bound_of(http);
  if (!wait || !wait->spent) return std::nullopt;
  return wait->bound;
}

std::string seconds_text(std::chrono::milliseconds bound) {
  // Whole seconds, else tenths, written without the locale's decimal mark.
  const long long tenths = (bound.count() + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " s";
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

std::string scheduler_silent_cause(std::chrono::milliseconds bound) {
  return "the print scheduler did not answer within " + seconds_text(bound);
}

std::string scheduler_lost_cause(const http_t* http) {
  if (auto bound = gave_up_after(http)) return scheduler_silent_cause(*bound);
  const int error = http ? httpError(const_cast<http_t*>(http)) : 0;
  return unreachable_cause(error != 0 ? std::strerror(error) : "the connection ended without an answer");
}

}  // namespace vorpin::cups
