// The window module: close (a request its page may hold), destroy,
// minimise, maximise and restore, ask whether it is maximised, give it the
// focus, and move it with the mouse button held in the page.
#include "shell_modules/window_module.h"

#include <string>

#include "commands/json_args.h"
#include "shell_modules/module_call.h"

namespace vorpin {

namespace {

// The optional "label" argument: the window it names, else the caller's.
Result<std::string> target_window(WindowHost& host, const CommandCall& call, const std::string& command) {
  auto label = lookup_arg(call.body, command, "label", true);
  if (!label) return Error{arg_error(command, "label", label.error())};
  if (label.value() == nullptr) return call.window_label;
  auto text = read_string(*label.value());
  if (!text) return Error{arg_error(command, "label", text.error())};
  if (!host.has_window(text.value())) return Error{"window not found: " + text.value()};
  return text;
}

}  // namespace

bool run_window_command(WindowHost& host, std::string_view command, CommandCall& call) {
  // The label is read before the command is looked at, as every command of
  // the module takes it.
  auto target = target_window(host, call, std::string(command));
  if (!target) return refuse(call, target.error());
  const std::string& label = target.value();

  // The page hears back before its window closes or goes.
  if (command == "close") {
    answer(call, "null");
    host.request_close(label);
    return true;
  }
  if (command == "destroy") {
    answer(call, "null");
    host.destroy(label);
    return true;
  }
  if (command == "minimize") {
    host.minimize(label);
    return answer(call, "null");
  }
  if (command == "maximize") {
    host.maximize(label);
    return answer(call, "null");
  }
  if (command == "unmaximize") {
    host.unmaximize(label);
    return answer(call, "null");
  }
  if (command == "toggle_maximize" || command == "internal_toggle_maximize") {
    toggle_maximize(host, label);
    return answer(call, "null");
  }
  if (command == "is_maximized") return answer(call, host.is_maximized(label) ? "true" : "false");
  if (command == "set_focus") {
    host.focus(label);
    return answer(call, "null");
  }
  if (command == "start_dragging") {
    // The move starts from the press that is still held in the page (the
    // page asks from its mousedown handler); without one there is nothing
    // to move with.
    if (!host.start_move(label)) return refuse(call, "start_dragging needs a mouse button held down in the window");
    return answer(call, "null");
  }
  return false;
}

}  // namespace vorpin
