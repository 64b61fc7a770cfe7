// The file-system and resources modules: the page's file commands (see
// fs_commands.h) on the paths of the file-system scope. They run off the
// event loop, as writes wait for the disk, one after another in the order
// the page sent them, so that the writes of one file or handle keep their
// order.
#pragma once

#include <string_view>

#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>

#include "commands/command_call.h"
#include "shell_modules/fs_commands.h"

namespace vorpin {

class FsModule {
 public:
  // The commands run on `pool`, which outlives the module's queued commands.
  explicit FsModule(asio::thread_pool& pool) : queue_(asio::make_strand(pool)) {}

  // Queues one command of the module ("fs" or "resources"); false, leaving
  // the call untouched, for a command it does not have. The reply comes from
  // the queue's thread.
  bool run(std::string_view module, std::string_view command, CommandCall& call);

  // The paths the page may reach; dialogs add to it from the event loop.
  FsScope& scope() { return page_.scope; }
  // Files the page opened and never closed stay as they were (at the exit).
  void discard_open_files() { page_.files.discard_all(); }

 private:
  PageFiles page_;
  asio::strand<asio::thread_pool::executor_type> queue_;
};

}  // namespace vorpin
