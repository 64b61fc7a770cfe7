// One running instance per user: the first launch holds a lock file (flock)
// and listens on a Unix socket beside it (mode 0600); a later launch finds
// the lock taken, sends its arguments and working folder over the socket and
// ends. The listener accepts only peers of the same user.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/unique_fd.h"

namespace vorpin {

// What a later launch hands to the running instance.
struct LaunchRequest {
  std::vector<std::string> args;
  std::string cwd;
};

class SingleInstance {
 public:
  // Takes the lock `<dir>/<name>.lock`. The first holder becomes the
  // primary and listens on `<dir>/<name>.sock`; otherwise this is a
  // secondary launch. An error text when the folder, lock or socket cannot
  // be set up.
  static Result<SingleInstance> claim(const std::filesystem::path& dir, std::string_view name);

  bool primary() const { return static_cast<bool>(listener_); }

  // The primary's listening socket (non-blocking), to watch for connections.
  int listener_fd() const { return listener_.get(); }

  const std::filesystem::path& socket_path() const { return socket_path_; }

  // Secondary: sends the request to the primary, retrying while the
  // primary is still starting to listen, for at most `timeout`.
  Status hand_over(const LaunchRequest& request, std::chrono::milliseconds timeout) const;

  // Primary: one waiting connection, or nothing when none waits.
  std::optional<UniqueFd> accept_pending() const;

  SingleInstance(SingleInstance&&) = default;
  SingleInstance& operator=(SingleInstance&&) = default;
  ~SingleInstance();

 private:
  SingleInstance() = default;

  UniqueFd lock_;
  UniqueFd listener_;
  std::filesystem::path socket_path_;
};

// Reads one request from an accepted connection. Refuses a peer of another
// user, a message over the size limit, a read that takes longer than
// `timeout` and text that is not a request.
Result<LaunchRequest> read_launch(int connection, std::chrono::milliseconds timeout);

// The request's wire form: {"args":[...],"cwd":"..."}.
std::string launch_message(const LaunchRequest& request);
Result<LaunchRequest> parse_launch_message(std::string_view text);

}  // namespace vorpin
