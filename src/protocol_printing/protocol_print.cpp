// The protocol print command. The printing itself comes with the label
// languages and the spooler layer.
#include "commands.h"
#include "protocol_printing/payload.h"

namespace vorpin {

ProtocolPrintOutcome print_label_protocol(CommandEnv&, const json& payload) {
  ProtocolPrintOutcome outcome;
  auto record = read_protocol_print_payload(payload);
  if (!record) {
    outcome.payload_refusal = record.error();
    return outcome;
  }
  outcome.printed = Error{kNotAvailable};
  return outcome;
}

}  // namespace vorpin
