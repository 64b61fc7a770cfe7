// The command dispatcher: matches a call's name against the 27 commands,
// reads the arguments and replies exactly once, at once or from a task.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/command_env.h"
#include "commands/json_args.h"

namespace vorpin {

// Settles the page's pending call: ok with a reply text (JSON), or an error
// reply text (the error as a JSON string).
using ReplyFn = std::function<void(bool ok, std::string json_text)>;

struct CommandCall {
  std::string name;
  CallBody body;
  std::string window_label;  // the calling window
  ReplyFn reply;
};

// A reply function that hands on exactly one answer: the first call's, or,
// when the last copy goes without having been called, the error
// `unanswered_text`, so a dropped call still settles the page's promise.
// `deliver` runs once, on the thread that answers or drops the last copy.
ReplyFn reply_once(ReplyFn deliver, std::string unanswered_text);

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
