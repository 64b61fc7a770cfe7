// The event module: a page registers and removes its listeners and emits
// events to the pages. Every event goes to each page, whose bridge hands it
// to that page's listeners of its name; the registry here tells the shell
// which pages listen, which matters for the close request: a page that
// listens to it decides about its window's close.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "commands/command_call.h"
#include "shell_modules/window_host.h"

namespace vorpin {

// The event a window's page hears when its window is asked to close.
inline constexpr std::string_view kCloseRequestedEvent = "vorpin://close-requested";

// The listeners of the pages: handler ids by event name, by window label.
// They go with the page (event-loop thread only).
class EventListeners {
 public:
  void add(std::string_view window_label, const std::string& event, int64_t id);
  void remove(std::string_view window_label, const std::string& event, int64_t id);
  // Whether the window's page listens to the event now.
  bool listens(std::string_view window_label, std::string_view event) const;
  // The window's page went away or was replaced.
  void forget_page(std::string_view window_label);

 private:
  using ByEvent = std::map<std::string, std::set<int64_t>, std::less<>>;
  std::map<std::string, ByEvent, std::less<>> windows_;
};

// Runs one command of the event module for the calling window; false for a
// command the module does not have.
bool run_event_command(WindowHost& host, EventListeners& listeners, std::string_view command, CommandCall& call);

}  // namespace vorpin
