// The protocol print command. It reads its own payload record: the argument
// error's reason on a refused payload, else the print's result.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "commands/command_env.h"
#include "commands/json_args.h"
#include "printing/print_replies.h"

namespace vorpin {

struct ProtocolPrintOutcome {
  std::optional<std::string> payload_refusal;  // reason text for the `payload` argument error
  PrintOutcome printed = vorpin::printed();
};

ProtocolPrintOutcome print_label_protocol(CommandEnv& env, const json& payload);

}  // namespace vorpin
