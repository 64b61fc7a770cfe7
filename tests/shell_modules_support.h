// The shell's modules without a display: a window host that records what
// the modules ask of the windows, and the modules with the real permission
// authority and file scope on top of it.
#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <asio/thread_pool.hpp>

#include "config/assets.h"
#include "config/config.h"
#include "shell_modules/shell_modules.h"

namespace vorpin::testing {

// Windows by label that do what they are told and write it down; save
// dialogs wait until the test answers them.
class FakeWindowHost final : public WindowHost {
 public:
  bool has_window(std::string_view label) override { return windows.contains(std::string(label)); }
  std::vector<std::string> window_labels() override { return {windows.begin(), windows.end()}; }
  void request_close(std::string_view label) override { note("request_close", label); }
  void destroy(std::string_view label) override { note("destroy", label); }
  void minimize(std::string_view label) override { note("minimize", label); }
  void maximize(std::string_view label) override {
    note("maximize", label);
    maximized.insert(std::string(label));
  }
  void unmaximize(std::string_view label) override {
    note("unmaximize", label);
    maximized.erase(std::string(label));
  }
  bool is_maximized(std::string_view label) override { return maximized.contains(std::string(label)); }
  void focus(std::string_view label) override { note("focus", label); }
  bool start_move(std::string_view label) override {
    if (!pressed.erase(std::string(label))) return false;
    note("start_move", label);
    return true;
  }
  void emit_to(std::string_view label, std::string_view event, std::string_view payload_json) override {
    note("emit", std::string(label) + " " + std::string(event) + " " + std::string(payload_json));
  }
  void show_save_dialog(std::string_view label, const SaveDialogRequest& request, SaveDialogDone done) override {
    note("save_dialog", label);
    dialogs.push_back({std::string(label), request, std::move(done)});
  }
  std::string engine_version() override { return "2.50.6"; }

  // Writes a line "WHAT DETAIL" on the log (from any thread).
  void note(std::string_view what, std::string_view detail) {
    std::lock_guard lock(mutex_);
    log.push_back(std::string(what) + " " + std::string(detail));
  }
  std::vector<std::string> take_log() {
    std::lock_guard lock(mutex_);
    return std::exchange(log, {});
  }

  struct Dialog {
    std::string label;
    SaveDialogRequest request;
    SaveDialogDone done;
  };

  std::set<std::string> windows{"main", "splashscreen"};
  std::set<std::string> maximized;
  std::set<std::string> pressed;  // windows with a mouse button held in the page
  std::vector<Dialog> dialogs;    // shown, in order

 private:
  std::mutex mutex_;
  std::vector<std::string> log;
};

struct ModuleReply {
  bool ok = false;
  std::string text;  // reply JSON text, or the error text itself
  bool operator==(const ModuleReply&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ModuleReply& r) {
  return out << (r.ok ? "ok " : "error ") << r.text;
}

// The shell's modules as the shell runs them, on the fake host.
class ModulesHarness {
 public:
  // A dialog never answered settles its call as it goes, which the log sees.
  ~ModulesHarness() {
    file_pool.join();
    host.dialogs.clear();
  }

  // Makes a call from the page of the window; its reply, once it comes, is
  // also written on the host's log as "reply TEXT" (errors "refused TEXT").
  std::shared_future<ModuleReply> start(const std::string& window, const std::string& key, json args = json::object()) {
    auto promise = std::make_shared<std::promise<ModuleReply>>();
    std::shared_future<ModuleReply> reply = promise->get_future().share();
    ReplyFn deliver = reply_once(
        [this, promise](bool ok, std::string text) {
          ModuleReply r{ok, ok ? text : json::parse(text).get<std::string>()};
          host.note(ok ? "reply" : "refused", r.text);
          promise->set_value(std::move(r));
        },
        "no reply");
    modules.run(CommandCall{key, CallBody::from_json(std::move(args)), window, deliver}, kAppOrigin);
    return reply;
  }

  // Makes a call and waits for its reply.
  ModuleReply call(const std::string& window, const std::string& key, json args = json::object()) {
    return start(window, key, std::move(args)).get();
  }

  AppContext context = build_app_context();
  FakeWindowHost host;
  asio::thread_pool file_pool{2};
  ShellModules modules{context, host, file_pool};
};

}  // namespace vorpin::testing
