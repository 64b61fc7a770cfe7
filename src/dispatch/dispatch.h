// The command dispatcher: matches a call's name against the 27 commands,
// reads the arguments and replies exactly once, at once or from a task.
#pragma once

#include <optional>
#include <string>

#include "commands/command_call.h"
#include "commands/command_env.h"

namespace vorpin {

// Returns false, leaving the reply untouched, for a name that is not a
// command; the shell then answers "Command NAME not found".
bool dispatch_command(CommandCall call, CommandEnv& env);

struct CallReply {
  bool ok = false;
  std::string json_text;  // as ReplyFn receives it
};

// Dispatches the call and waits on the calling thread for its reply, also
// from a task; none for a name that is not a command.
std::optional<CallReply> call_and_wait(std::string name, CallBody body, std::string window_label, CommandEnv& env);

}  // namespace vorpin
