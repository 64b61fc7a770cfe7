// The application module's answers.
#include "shell_modules/app_module.h"

#include <string>

#include "commands/json_args.h"
#include "shell_modules/module_call.h"

namespace vorpin {

namespace {

// "MAJOR.MINOR.PATCH".
std::string version_text(const SemVer& v) {
  // Joins just the three numbers, without padding: 1, 4 and 0 give "1.4.0".
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// A text as its JSON reply.
std::string text_reply(const std::string& text) { return reply_text(ordered_json(text)); }

}  // namespace

// Compares the command exactly, case included, and returns what answer returns. An unknown command
// gets false with no reply sent, so the caller still has to answer it.
bool run_app_command(const AppContext& context, WindowHost& host, std::string_view command, CommandCall& call) {
  if (command == "name") return answer(call, text_reply(context.package_info.name));
  if (command == "version") return answer(call, text_reply(version_text(context.package_info.version)));
  if (command == "identifier") return answer(call, text_reply(context.config.identifier));
  // Asked of the host at call time, unlike the values above, which come from the context.
  if (command == "shell_version") return answer(call, text_reply(host.engine_version()));
  return false;
}

}  // namespace vorpin
