// The event module: listen, unlisten and emit.
#include "shell_modules/event_module.h"

#include "commands/json_args.h"
#include "shell_modules/event_names.h"
#include "shell_modules/module_call.h"

namespace vorpin {

namespace {

// The event name argument, checked.
Result<std::string> arg_event(const CallBody& body, std::string_view command) {
  auto name = arg_string(body, command, "event");
  if (!name) return name;
  // Runs once the argument is known to be a string. The reason from event_name_error is wrapped so
  // that the page sees which command and argument it concerns.
  if (auto refused = event_name_error(name.value())) return Error{arg_error(command, "event", *refused)};
  return name;
}

}  // namespace

// Creates the window's and the event's entries on first use. Ids are kept in a set, so adding the
// same one twice changes nothing, and one remove undoes both.
void EventListeners::add(std::string_view window_label, const std::string& event, int64_t id) {
  auto window = windows_.find(window_label);
  if (window == windows_.end()) window = windows_.emplace(std::string(window_label), ByEvent{}).first;
  window->second[event].insert(id);
}

// An unknown window, event or id is ignored.
void EventListeners::remove(std::string_view window_label, const std::string& event, int64_t id) {
  const auto window = windows_.find(window_label);
  if (window == windows_.end()) return;
  const auto it = window->second.find(event);
  if (it == window->second.end()) return;
  it->second.erase(id);
  // Emptied entries are pruned from the inside out: the event goes first, since only then can the
  // window's map turn out empty.
  if (it->second.empty()) window->second.erase(it);
  if (window->second.empty()) windows_.erase(window);
}

bool EventListeners::listens(std::string_view window_label, std::string_view event) const {
  const auto window = windows_.find(window_label);
  if (window == windows_.end()) return false;
  const auto it = window->second.find(event);
  return it != window->second.end() && !it->second.empty();
}

// Drops the window's listeners for all events at once. It looks the entry up first because erasing
// by string_view key is not available on std::map before C++23.
void EventListeners::forget_page(std::string_view window_label) {
  const auto window = windows_.find(window_label);
  if (window != windows_.end()) windows_.erase(window);
}

bool run_event_command(WindowHost& host, EventListeners& listeners, std::string_view command, CommandCall& call) {
  const std::string name(command);
  if (command == "listen") {
    auto event = arg_event(call.body, name);
    if (!event) return refuse(call, event.error());
    auto id = arg_i64(call.body, name, "handler");
    if (!id) return refuse(call, id.error());
    listeners.add(call.window_label, event.value(), id.value());
    // The reply is the page's own handler id, which it passes back as eventId to unlisten: handler
    // 7 is answered with 7.
    return answer(call, std::to_string(id.value()));
  }
  if (command == "unlisten") {
    auto event = arg_event(call.body, name);
    if (!event) return refuse(call, event.error());
    auto id = arg_i64(call.body, name, "eventId");
    if (!id) return refuse(call, id.error());
    // An id that was not registered is still answered with null, so a page may unlisten twice.
    listeners.remove(call.window_label, event.value(), id.value());
    return answer(call, "null");
  }
  if (command == "emit") {
    auto event = arg_event(call.body, name);
    if (!event) return refuse(call, event.error());
    // The payload is optional: when lookup_arg yields a null pointer, the event carries a JSON
    // null.
    auto payload = lookup_arg(call.body, name, "payload", true);
    if (!payload) return refuse(call, arg_error(name, "payload", payload.error()));
    // Serialized once for all windows. The replace handler swaps invalid UTF-8 for the replacement
    // character, where the default would throw.
    const std::string payload_json =
        payload.value() == nullptr ? "null" : payload.value()->dump(-1, ' ', false, json::error_handler_t::replace);
    // Goes to each label the host lists without asking the registry, so a page gets the event
    // whether or not it has listeners there.
    for (const std::string& label : host.window_labels()) host.emit_to(label, event.value(), payload_json);
    return answer(call, "null");
  }
  return false;
}

}  // namespace vorpin
