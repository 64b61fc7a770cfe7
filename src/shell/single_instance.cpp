// One running instance per user: lock file plus Unix socket.
#include "shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

namespace vorpin {

namespace {

// Takes an flock first and touches the socket path only while holding it, so the lock decides
// which process listens and which one sends. The process that gets the lock binds the socket; one
// that does not keeps just the path, which hand_over connects to. A request travels as a single
// JSON object per connection, and the sender closing its side marks the end. On the receiving side
// accept_pending yields the connection, then read_launch checks the peer's uid, collects the bytes
// up to the size limit and parses them.
constexpr size_t kMaxMessageBytes = 1 << 20;

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The socket address of `path`, or an error when the path is too long.
Result<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string p = path.string();
  // The terminating NUL must fit too, hence >= and the size() + 1 copied below. With Linux's
  // 108-byte sun_path, a path of 107 bytes is the longest accepted.
  if (p.size() >= sizeof(addr.sun_path)) return Error{"socket path too long: " + p};
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  return addr;
}

// Binds and listens on `path`, replacing a socket a previous holder left.
Result<UniqueFd> listen_on(const std::filesystem::path& path) {
  auto addr = socket_address(path);
  if (!addr) return Error{addr.error()};
  // Non-blocking, because accept_pending calls accept4 until nothing waits and would otherwise
  // hang there.
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return Error{errno_text("socket")};
  ::unlink(path.c_str());
  // The socket file is created owner-only; the umask covers the moment
  // between bind and the chmod that makes sure of it.
  const mode_t old_mask = ::umask(0177);
  const int bound = ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr.value()), sizeof(sockaddr_un));
  // Saved before umask runs and restored on failure, because errno_text reads errno.
  const int bind_errno = errno;
  ::umask(old_mask);
  if (bound != 0) {
    errno = bind_errno;
    return Error{errno_text("bind")};
  }
  if (::chmod(path.c_str(), 0600) != 0) return Error{errno_text("chmod")};
  if (::listen(fd.get(), 16) != 0) return Error{errno_text("listen")};
  return fd;
}

// Writes all of `data`; false on a failed write.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end the
    // process. A short send is normal; the loop goes on with the rest.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

Result<SingleInstance> SingleInstance::claim(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  // The error_code overload reports failure without throwing, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) return Error{"cannot create " + dir.string() + ": " + ec.message()};

  SingleInstance instance;
  instance.socket_path_ = dir / (std::string(name) + ".sock");
  const auto lock_path = dir / (std::string(name) + ".lock");
  instance.lock_ = UniqueFd(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!instance.lock_) return Error{errno_text(("open " + lock_path.string()).c_str())};
  // The lock has to come before listen_on, which unlinks whatever is at the socket path: holding
  // it means no other holder is listening there. LOCK_NB makes a taken lock fail at once with
  // EWOULDBLOCK instead of waiting for the other process to end.
  if (::flock(instance.lock_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      // listener_ stays empty here, so primary() is false and the destructor leaves the other
      // process's socket file alone. socket_path_ is already set for hand_over.
      instance.lock_ = UniqueFd();
      return instance;  // another instance runs
    }
    return Error{errno_text("flock")};
  }
  auto listener = listen_on(instance.socket_path_);
  if (!listener) return Error{listener.error()};
  instance.listener_ = std::move(listener).value();
  return instance;
}

// The body runs before the members are destroyed, so the socket file goes while lock_ is still
// held. In the other order a new holder could bind in between and lose its fresh socket file. An
// object without a listener removes nothing.
SingleInstance::~SingleInstance() {
  if (listener_) ::unlink(socket_path_.c_str());
}

Status SingleInstance::hand_over(const LaunchRequest& request, std::chrono::milliseconds timeout) const {
  auto addr = socket_address(socket_path_);
  if (!addr) return Error{addr.error()};
  // The deadline bounds the connection attempts and is checked only after a failed one, so even a
  // zero timeout gets one try. With 50 ms, failed tries near 0, 20 and 40 ms are followed by a
  // last one near 60 ms.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Each attempt gets a new socket; the failed one closes at the end of its loop pass.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return Error{errno_text("socket")};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr.value()), sizeof(sockaddr_un)) == 0) {
      // A failed send is not retried. After a full send, shutting down the write side gives
      // read_launch the end of stream it waits for. Success means the bytes were sent, not that
      // the other side accepted the request.
      if (!write_all(fd.get(), launch_message(request))) return Error{errno_text("send")};
      ::shutdown(fd.get(), SHUT_WR);
      return ok_status();
    }
    // The running instance takes the lock a moment before it listens.
    const bool starting = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
    if (!starting || std::chrono::steady_clock::now() >= deadline) {
      return Error{errno_text(("connect " + socket_path_.string()).c_str())};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<UniqueFd> SingleInstance::accept_pending() const {
  for (;;) {
    const int fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return UniqueFd(fd);
    // An interrupted call, or a client that gave up before it was accepted, says nothing about the
    // next one in the queue, so try again. Other errors, including EAGAIN for an empty queue, end
    // in nullopt.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    return std::nullopt;
  }
}

Result<LaunchRequest> read_launch(int connection, std::chrono::milliseconds timeout) {
  ucred peer{};
  socklen_t len = sizeof(peer);
  // The kernel supplies these credentials, so the uid does not depend on anything the peer writes.
  // The check comes before the first byte is read.
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0) return Error{errno_text("SO_PEERCRED")};
  if (peer.uid != ::geteuid()) return Error{"launch request from another user refused"};

  // One deadline covers the whole message, so a sender that trickles bytes cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  char buf[4096];
  for (;;) {
    // The cast drops fractions: 0.9 ms left becomes 0 and counts as timed out. The check below
    // also keeps a negative value from poll, which would take it as no time limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Error{"launch request timed out"};
    pollfd p{connection, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Error{errno_text("poll")};
    if (ready == 0) return Error{"launch request timed out"};
    // The accepted socket is itself blocking, since accept4 was not given SOCK_NONBLOCK.
    // MSG_DONTWAIT keeps a wakeup without data from blocking past the deadline; EAGAIN leads back
    // to poll.
    const ssize_t n = ::recv(connection, buf, sizeof(buf), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return Error{errno_text("recv")};
    // There is no length prefix: end of stream is what completes a message.
    if (n == 0) break;
    // Checked before appending, so text never grows past the limit. Exactly 1,048,576 bytes still
    // pass; one more is refused.
    if (text.size() + static_cast<size_t>(n) > kMaxMessageBytes) return Error{"launch request too large"};
    text.append(buf, static_cast<size_t>(n));
  }
  return parse_launch_message(text);
}

std::string launch_message(const LaunchRequest& request) {
  nlohmann::ordered_json j;
  j["args"] = request.args;
  j["cwd"] = request.cwd;
  // Arguments need not be UTF-8; they are only handed on, so replace what is not.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<LaunchRequest> parse_launch_message(std::string_view text) {
  // The false argument turns exceptions off: malformed or empty text gives a discarded value,
  // which the next line refuses.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Error{"launch request is not a JSON object"};
  LaunchRequest request;
  const auto args = j.find("args");
  const auto cwd = j.find("cwd");
  // Both keys are required, but an empty args array is valid and other keys are ignored.
  if (args == j.end() || !args->is_array() || cwd == j.end() || !cwd->is_string()) {
    return Error{"launch request lacks its args or cwd"};
  }
  for (const auto& a : *args) {
    // One argument that is not a string refuses the whole request, so no shortened list is passed
    // on.
    if (!a.is_string()) return Error{"launch request argument is not a text"};
    request.args.push_back(a.get<std::string>());
  }
  request.cwd = cwd->get<std::string>();
  return request;
}

}  // namespace vorpin
