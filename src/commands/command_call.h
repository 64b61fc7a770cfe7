// A call of a command as the dispatcher and the shell's modules receive it:
// its name, arguments, calling window and the one reply it must get.
#pragma once

#include <functional>
#include <string>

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

}  // namespace vorpin
