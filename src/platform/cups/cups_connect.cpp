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

// How often a wait without an answer is looked at. libcups calls back each
// time a wait has lasted this long; the bound is counted over the calls of
// one wait.
constexpr std::chrono::milliseconds kWaitStep{250};
// Calls further apart than this belong to different waits (data came in
// between, or a new request began); it leaves room for a loaded machine.
constexpr std::chrono::milliseconds kSameWaitGap{1000};

struct WaitBound {
  std::chrono::milliseconds bound;
  Clock::time_point waiting_since{};
  Clock::time_point last_call{};
  std::atomic<bool> spent{false};
};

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

// Called by libcups when a wait has lasted kWaitStep: 1 waits on, 0 gives up.
int wait_on(http_t*, void* data) {
  auto& wait = *static_cast<WaitBound*>(data);
  if (!wait.spent) {
    const Clock::time_point now = Clock::now();
    if (now - wait.last_call > kSameWaitGap) wait.waiting_since = now - kWaitStep;
    wait.last_call = now;
    if (now - wait.waiting_since < wait.bound) return 1;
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
  HttpPtr http(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, encryption, 1, to_msec(timeout), nullptr));
  if (http) bound_waits(http.get(), timeout);
  return http;
}

std::optional<std::chrono::milliseconds> gave_up_after(const http_t* http) {
  std::lock_guard lock(bounds_mutex());
  const auto found = bounds().find(http);
  if (found == bounds().end() || !found->second->spent) return std::nullopt;
  return found->second->bound;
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
