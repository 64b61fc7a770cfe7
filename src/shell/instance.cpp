// Later launches of the program reach the running instance through the
// single-instance socket; each runs the application's callback on the main
// thread.
#include <glib-unix.h>

#include <thread>

#include "shell/internal.h"

namespace vorpin::shell {

namespace {

// How long a later launch may take to send its request.
constexpr std::chrono::milliseconds kReadTimeout{2000};

gboolean on_launch_ready(gint, GIOCondition, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  shell->accept_launches();
  return G_SOURCE_CONTINUE;
}

}  // namespace

void GtkShell::watch_launches(SingleInstance& instance) {
  instance_ = &instance;
  launch_watch_ = g_unix_fd_add(instance.listener_fd(), G_IO_IN, on_launch_ready, this);
}

void GtkShell::accept_launches() {
  while (auto connection = instance_->accept_pending()) receive_launch(std::move(*connection));
}

void GtkShell::receive_launch(UniqueFd connection) {
  // The request is read on the blocking pool: a slow sender must not hold
  // the windows or a worker.
  asio::post(runtime_.blocking(), [this, fd = std::make_shared<UniqueFd>(std::move(connection))] {
    auto request = read_launch(fd->get(), kReadTimeout);
    if (!request) {
      std::fprintf(stderr, "vorpin: a later launch was ignored: %s\n", request.error().c_str());
      return;
    }
    trace("second-instance");
    post_to_main([this, r = std::move(request).value()]() mutable {
      if (builder_.on_second_instance) builder_.on_second_instance(*this, std::move(r.args), std::move(r.cwd));
    });
  });
}

}  // namespace vorpin::shell
