// The event module: a page registers and removes its listeners and emits
// events to the pages. The back end delivers every event to each page, whose
// bridge hands it to that page's listeners of its name; the registry here
// tells the shell which pages listen, which matters for the close request:
// a page that listens to it decides about its window's close.
#include "commands/event_names.h"
#include "commands/json_args.h"
#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

namespace {

// The event name argument, checked.
Result<std::string> arg_event(const CallBody& body, std::string_view command) {
  auto name = arg_string(body, command, "event");
  if (!name) return name;
  if (auto refused = event_name_error(name.value())) return Error{arg_error(command, "event", *refused)};
  return name;
}

// Whether the page listens to its close requests now.
void update_close_interception(ShellWindow& window) {
  const auto it = window.listeners.find(kCloseRequestedEvent);
  window.close_intercepted = it != window.listeners.end() && !it->second.empty();
}

}  // namespace

bool GtkShell::event_module(ShellWindow& caller, std::string_view command, CommandCall& call) {
  const std::string name(command);
  if (command == "listen") {
    auto event = arg_event(call.body, name);
    if (!event) return refuse(call, event.error());
    auto id = arg_i64(call.body, name, "handler");
    if (!id) return refuse(call, id.error());
    caller.listeners[event.value()].insert(id.value());
    update_close_interception(caller);
    return answer(call, std::to_string(id.value()));
  }
  if (command == "unlisten") {
    auto event = arg_event(call.body, name);
    if (!event) return refuse(call, event.error());
    auto id = arg_i64(call.body, name, "eventId");
    if (!id) return refuse(call, id.error());
    const auto it = caller.listeners.find(event.value());
    if (it != caller.listeners.end()) {
      it->second.erase(id.value());
      if (it->second.empty()) caller.listeners.erase(it);
    }
    update_close_interception(caller);
    return answer(call, "null");
  }
  if (command == "emit") {
    auto event = arg_event(call.body, name);
    if (!event) return refuse(call, event.error());
    auto payload = lookup_arg(call.body, name, "payload", true);
    if (!payload) return refuse(call, arg_error(name, "payload", payload.error()));
    const std::string payload_json = payload.value() == nullptr ? "null" : payload.value()->dump(-1, ' ', false, json::error_handler_t::replace);
    for (auto& [label, window] : windows_) emit_to(*window, event.value(), payload_json);
    return answer(call, "null");
  }
  return false;
}

void GtkShell::on_page_reset(ShellWindow& window) {
  window.listeners.clear();
  window.close_intercepted = false;
  window.press = {};
}

}  // namespace vorpin::shell
