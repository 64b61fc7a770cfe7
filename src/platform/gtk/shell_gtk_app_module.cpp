// The application module: the application's name, version and identifier
// as the package information and the configuration give them, and the
// version of the web engine the shell runs on.
#include <string>

#include "commands/json_args.h"
#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

namespace {

// "MAJOR.MINOR.PATCH".
std::string version_text(const SemVer& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// A text as its JSON reply.
std::string text_reply(const std::string& text) { return reply_text(ordered_json(text)); }

}  // namespace

bool GtkShell::app_module(std::string_view command, CommandCall& call) {
  if (command == "name") return answer(call, text_reply(context_.package_info.name));
  if (command == "version") return answer(call, text_reply(version_text(context_.package_info.version)));
  if (command == "identifier") return answer(call, text_reply(context_.config.identifier));
  if (command == "shell_version") {
    return answer(call, text_reply(std::to_string(webkit_get_major_version()) + "." +
                                   std::to_string(webkit_get_minor_version()) + "." +
                                   std::to_string(webkit_get_micro_version())));
  }
  return false;
}

}  // namespace vorpin::shell
