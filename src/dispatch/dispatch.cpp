// The command dispatcher.
#include "dispatch/dispatch.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "dispatch/handover.h"
#include "dispatch/opener_commands.h"
#include "dispatch/window_commands.h"
#include "fonts/font_commands.h"
#include "label_store/label_commands.h"
#include "printers/printer_commands.h"
#include "printing/protocol/protocol_print_command.h"
#include "printing/raw_image_commands.h"

namespace vorpin {

namespace {

using Reply = Result<ordered_json>;
using Handler = Reply (*)(const CommandCall&, CommandEnv&);

// Says where the handler runs: at_once on the thread that called dispatch_command, with the reply
// given before that function returns; task in a step spawned on the run time, so the reply may
// come after it has returned.
enum class Mode { at_once, task };

// One row of the command table. The handler is a plain function pointer, which lets the whole
// table be constexpr.
struct Command {
  std::string_view name;
  Mode mode;
  Handler handler;
};

// For commands that have no result of their own: success becomes JSON null and a failure keeps its
// error text unchanged.
Reply null_or_error(const Status& s) {
  if (!s) return Error{s.error()};
  return ordered_json(nullptr);
}

// Reads one keyed argument with a reader that returns the full error text.
#define VORPIN_ARG(var, expr)                  \
  auto var##_r = (expr);                       \
  if (!var##_r) return Error{var##_r.error()}; \
  auto var = std::move(var##_r).value()

Reply do_quit_app(const CommandCall&, CommandEnv& env) { return null_or_error(quit_app(env)); }
// The window comes from the call's own label, not from an argument, so the command acts on the
// window the call is labelled with.
Reply do_close_window(const CommandCall& c, CommandEnv& env) {
  return null_or_error(close_window(env, c.window_label));
}
Reply do_minimize_window(const CommandCall& c, CommandEnv& env) {
  return null_or_error(minimize_window(env, c.window_label));
}
Reply do_toggle_maximize_window(const CommandCall& c, CommandEnv& env) {
  return null_or_error(toggle_maximize_window(env, c.window_label));
}
Reply do_get_platform_info(const CommandCall&, CommandEnv&) { return ordered_json(get_platform_info()); }
Reply do_show_about_window(const CommandCall&, CommandEnv& env) {
  return null_or_error(show_about_window(env));
}
Reply do_show_preferences(const CommandCall&, CommandEnv& env) {
  return null_or_error(show_preferences(env));
}
Reply do_debug_wmi(const CommandCall&, CommandEnv& env) { return null_or_error(debug_wmi(env)); }

Reply do_list_system_fonts(const CommandCall&, CommandEnv& env) {
  auto fonts = list_system_fonts(env);
  if (!fonts) return Error{fonts.error()};
  return ordered_json(fonts.value());
}

Reply do_open_website_url(const CommandCall& c, CommandEnv& env) {
  // Either declares url or leaves the handler with the reader's error, so nothing is opened when
  // the argument can't be read.
  VORPIN_ARG(url, arg_string(c.body, c.name, "url"));
  return null_or_error(open_website_url(env, url));
}
// Stricter than open_website_url: a mailto: address is refused here and accepted there.
Reply do_open_external_url(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(url, arg_string(c.body, c.name, "url"));
  return null_or_error(open_external_url(env, url));
}
Reply do_open_url_in_browser(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(url, arg_string(c.body, c.name, "url"));
  return null_or_error(open_url_in_browser(env, url));
}
Reply do_open_resource_file(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(filename, arg_string(c.body, c.name, "filename"));
  return null_or_error(open_resource_file(env, filename));
}
// Task text other than "frontend" or "backend" is still a valid string argument; the refusal comes
// from complete_task and reaches the page as an error reply.
Reply do_set_complete(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(task, arg_string(c.body, c.name, "task"));
  return null_or_error(set_complete(env, task));
}

// Reads a record argument with its reader; the reason becomes an argument error.
template <class T>
Result<T> record_arg(const CommandCall& c, std::string_view key, Result<T> (*reader)(const json&)) {
  auto member = lookup_arg(c.body, c.name, key, false);
  if (!member) return Error{arg_error(c.name, key, member.error())};
  auto record = reader(*member.value());
  // The reader sees only the record, so the command name and the key are added to its reason here.
  if (!record) return Error{arg_error(c.name, key, record.error())};
  return record;
}

Reply do_save_label(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(args, record_arg(c, "args", read_save_label_args));
  return save_label(env, args);
}
Reply do_list_labels(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(args, record_arg(c, "args", read_list_labels_args));
  return list_labels(env, args);
}
Reply do_get_label(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(id, arg_i64(c.body, c.name, "id"));
  return get_label(env, id);
}
Reply do_get_label_by_key(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(key, arg_string(c.body, c.name, "key"));
  return get_label_by_key(env, key);
}
// Unlike save_label, whose result is passed on as the reply, a successful update answers null.
Reply do_update_label(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(args, record_arg(c, "args", read_update_label_args));
  return null_or_error(update_label(env, args));
}
Reply do_delete_label(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(id, arg_i64(c.body, c.name, "id"));
  return null_or_error(delete_label(env, id));
}

Reply do_list_printers(const CommandCall&, CommandEnv& env) { return list_printers(env); }
Reply do_filter_printers(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(type, arg_string(c.body, c.name, "printerType"));
  return filter_printers(env, type);
}
Reply do_get_printer_dpi(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(name, arg_string(c.body, c.name, "printerName"));
  return get_printer_dpi(env, name);
}
Reply do_get_label_paper(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(name, arg_string(c.body, c.name, "printerName"));
  // Arguments are read in this order and the first failure ends the handler: with both width and
  // height unreadable, only width is reported.
  VORPIN_ARG(width, arg_f64(c.body, c.name, "width"));
  VORPIN_ARG(height, arg_f64(c.body, c.name, "height"));
  return get_label_paper(env, name, width, height);
}
Reply do_get_printer_details_command(const CommandCall&, CommandEnv& env) {
  return get_printer_details_command(env);
}

// The keyed arguments shared by both raw-image commands, in their order.
Result<RawImagePrintArgs> raw_image_args(const CommandCall& c, bool with_rotate) {
  RawImagePrintArgs a;
  // The quoted keys are the names the page sends and must match them exactly. The order decides
  // which error is reported when several arguments are bad.
  VORPIN_ARG(printer, arg_string(c.body, c.name, "printerName"));
  VORPIN_ARG(image, arg_string(c.body, c.name, "imageBase64"));
  VORPIN_ARG(w, arg_f64(c.body, c.name, "labelWidthMm"));
  VORPIN_ARG(h, arg_f64(c.body, c.name, "labelHeightMm"));
  VORPIN_ARG(ox, arg_f64(c.body, c.name, "offsetXMm"));
  VORPIN_ARG(oy, arg_f64(c.body, c.name, "offsetYMm"));
  VORPIN_ARG(dpi, arg_opt_i32(c.body, c.name, "dpi"));
  a.printer_name = std::move(printer);
  a.image_base64 = std::move(image);
  a.label_width_mm = w;
  a.label_height_mm = h;
  a.offset_x_mm = ox;
  a.offset_y_mm = oy;
  a.dpi = dpi;
  // Without with_rotate the argument isn't even looked up: rotate90 keeps its default, and a
  // malformed value in the call causes no error.
  if (with_rotate) {
    VORPIN_ARG(rotate, arg_opt_bool(c.body, c.name, "rotate90"));
    a.rotate90 = rotate;
  }
  return a;
}

Reply do_print_raw_image(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(args, raw_image_args(c, false));
  return print_command_reply(print_raw_image(env, args));
}
Reply do_print_raw_image_cross_platform(const CommandCall& c, CommandEnv& env) {
  VORPIN_ARG(args, raw_image_args(c, true));
  return print_command_reply(print_raw_image_cross_platform(env, args));
}
Reply do_print_label_protocol(const CommandCall& c, CommandEnv& env) {
  auto member = lookup_arg(c.body, c.name, "payload", false);
  if (!member) return Error{arg_error(c.name, "payload", member.error())};
  auto outcome = print_label_protocol(env, *member.value());
  // A refused payload is reported as an argument error naming the key, while the outcome of the
  // printing itself goes through print_command_reply. The refusal is tested first, so printed is
  // used only when the payload was accepted.
  if (outcome.payload_refusal) return Error{arg_error(c.name, "payload", *outcome.payload_refusal)};
  return print_command_reply(outcome.printed);
}

#undef VORPIN_ARG

// The declared size must equal the number of rows. More rows would not compile; fewer would leave
// rows with an empty name and a null handler, which a call with an empty name would match. A name
// listed twice would always reach its first row.
constexpr std::array<Command, 28> kCommands = {{
    {"quit_app", Mode::at_once, do_quit_app},
    {"close_window", Mode::at_once, do_close_window},
    {"minimize_window", Mode::at_once, do_minimize_window},
    {"toggle_maximize_window", Mode::at_once, do_toggle_maximize_window},
    {"get_platform_info", Mode::at_once, do_get_platform_info},
    {"show_about_window", Mode::at_once, do_show_about_window},
    {"show_preferences", Mode::at_once, do_show_preferences},
    {"debug_wmi", Mode::at_once, do_debug_wmi},
    {"list_system_fonts", Mode::at_once, do_list_system_fonts},
    {"open_website_url", Mode::at_once, do_open_website_url},
    {"open_external_url", Mode::task, do_open_external_url},
    {"open_url_in_browser", Mode::task, do_open_url_in_browser},
    {"open_resource_file", Mode::task, do_open_resource_file},
    {"set_complete", Mode::task, do_set_complete},
    {"save_label", Mode::at_once, do_save_label},
    {"list_labels", Mode::at_once, do_list_labels},
    {"get_label", Mode::at_once, do_get_label},
    {"get_label_by_key", Mode::at_once, do_get_label_by_key},
    {"update_label", Mode::at_once, do_update_label},
    {"delete_label", Mode::at_once, do_delete_label},
    {"list_printers", Mode::task, do_list_printers},
    {"filter_printers", Mode::task, do_filter_printers},
    {"get_printer_dpi", Mode::task, do_get_printer_dpi},
    {"get_label_paper", Mode::task, do_get_label_paper},
    {"get_printer_details_command", Mode::task, do_get_printer_details_command},
    {"print_raw_image", Mode::task, do_print_raw_image},
    {"print_raw_image_cross_platform", Mode::task, do_print_raw_image_cross_platform},
    {"print_label_protocol", Mode::task, do_print_label_protocol},
}};

// The returned pointer refers to the static table, so it stays valid after the call. An unknown
// name gives nullptr.
const Command* find_command(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;  // exact, case-sensitive
  }
  return nullptr;
}

// Runs a handler; an unexpected failure still gets its one reply.
Reply run_handler(Handler handler, const CommandCall& call, CommandEnv& env) {
  // Without this an exception in a task would leave the call unanswered, and call_and_wait would
  // block for good.
  try {
    return handler(call, env);
  } catch (const std::exception& e) {
    return Error{std::string("internal error: ") + e.what()};
  } catch (...) {
    return Error{"internal error"};
  }
}

// Both modes end here, so each dispatched call gets its reply from one place. The flag tells
// success from failure, and the text is JSON made by a different function for each.
void settle(const CommandCall& call, Reply reply) {
  if (reply) {
    call.reply(true, reply_text(reply.value()));
  } else {
    call.reply(false, error_reply_text(reply.error()));
  }
}

}  // namespace

bool dispatch_command(CommandCall call, CommandEnv& env) {
  // The lookup comes before anything is run or moved, so a false result means that the reply
  // function was not called.
  const Command* command = find_command(call.name);
  if (command == nullptr) return false;
  if (command->mode == Mode::at_once) {
    settle(call, run_handler(command->handler, call, env));
    return true;
  }
  // The task owns the call; its arguments are read when it first runs.
  auto owned = std::make_shared<CommandCall>(std::move(call));
  Handler handler = command->handler;
  // Copying this closure copies only the shared pointer, not the call with its body. The
  // environment is held by reference and must outlive the task.
  env.runtime.spawn([owned, handler, &env] { settle(*owned, run_handler(handler, *owned, env)); });
  return true;
}

// Blocks its caller, so it must not be called on a thread that the task needs in order to finish.
std::optional<CallReply> call_and_wait(std::string name, CallBody body, std::string window_label, CommandEnv& env) {
  std::mutex mutex;
  std::condition_variable replied;
  std::optional<CallReply> reply;
  // Captures the locals above by reference. That holds because, once a command is found, this
  // function returns only after the reply is stored.
  CommandCall call{std::move(name), std::move(body), std::move(window_label), [&](bool ok, std::string text) {
                     std::lock_guard lock(mutex);
                     reply.emplace(CallReply{ok, std::move(text)});
                     // Notifying under the lock keeps the waiter from returning and destroying the
                     // condition variable while it is still in use here.
                     replied.notify_all();
                   }};
  // The mutex must not be held yet: an at_once command replies on this same thread, inside this
  // call, and locks it. An unknown name returns without waiting, as no reply would come.
  if (!dispatch_command(std::move(call), env)) return std::nullopt;
  std::unique_lock lock(mutex);
  // The predicate covers a reply that arrived before the wait began, whose notification nobody
  // heard, as well as spurious wake-ups.
  replied.wait(lock, [&] { return reply.has_value(); });
  return reply;
}

}  // namespace vorpin
