// The shell's own modules behind the permission check: a page's call
// "plugin:MODULE|COMMAND" is checked against the grants for the calling
// window and its origin, then handed to the module. A granted command that
// this shell does not carry out answers that it is not supported.
#pragma once

#include <string_view>

#include <asio/thread_pool.hpp>

#include "commands/command_call.h"
#include "config/config.h"
#include "shell_modules/event_module.h"
#include "shell_modules/fs_module.h"
#include "shell_modules/module_call.h"
#include "shell_modules/window_host.h"

namespace vorpin {

class ShellModules {
 public:
  // The context and the host outlive the modules; the file commands run on
  // `file_pool`.
  ShellModules(const AppContext& context, WindowHost& host, asio::thread_pool& file_pool)
      : context_(context), host_(host), fs_(file_pool) {}

  // Runs a page's module call (is_module_call) of the calling window, from
  // a page of `origin`, and answers it exactly once (event-loop thread).
  void run(CommandCall call, std::string_view origin);

  // Whether the window's page decides about its window's close itself.
  bool holds_close_requests(std::string_view window_label) const {
    return listeners_.listens(window_label, kCloseRequestedEvent);
  }
  // The window's page went away or was replaced: its listeners go too.
  void forget_page(std::string_view window_label) { listeners_.forget_page(window_label); }
  // At the exit: files the page opened and never closed stay as they were.
  void discard_open_files() { fs_.discard_open_files(); }

 private:
  // Hands a granted call to its module; false when no module has it.
  bool run_granted(CommandCall& call);

  const AppContext& context_;
  WindowHost& host_;
  EventListeners listeners_;
  FsModule fs_;
};

}  // namespace vorpin
