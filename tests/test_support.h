// Shared helpers of the back-end tests: a command environment without
// windows and a synchronous way to call a command.
#pragma once

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "commands/app_handle.h"
#include "dispatch/dispatch.h"
#include "platform/services.h"
#include "base/runtime.h"
#include "commands/setup_state.h"

namespace vorpin::testing {

// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorpin-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct CallOutcome {
  bool handled = false;
  bool ok = false;
  std::string text;  // reply JSON text, or the error text itself
};

// A command environment with a headless application and the given services.
class Harness {
 public:
  explicit Harness(PlatformServices services = {}) : services_(services) {}
  ~Harness() { runtime_.join(); }

  CommandEnv& env() { return env_; }
  HeadlessApp& app() { return app_; }
  SetupState& setup() { return setup_; }

  // Calls a command and waits for its reply (also for tasks).
  CallOutcome call(const std::string& name, const CallBody& body, const std::string& window = "main") {
    CallOutcome out;
    const std::optional<CallReply> reply = call_and_wait(name, body, window, env_);
    out.handled = reply.has_value();
    if (!out.handled) return out;
    out.ok = reply->ok;
    out.text = out.ok ? reply->json_text : json::parse(reply->json_text).get<std::string>();
    return out;
  }

  CallOutcome call_json(const std::string& name, const std::string& body_text) {
    return call(name, CallBody::from_json(json::parse(body_text)));
  }

 private:
  HeadlessApp app_;
  SetupState setup_;
  Runtime runtime_{2, 2};
  PlatformServices services_;
  CommandEnv env_{app_, setup_, runtime_, services_};
};

}  // namespace vorpin::testing
