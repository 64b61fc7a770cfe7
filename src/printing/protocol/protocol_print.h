// The protocol print command's body: one print request along the driver
// road or the label-language road.
#pragma once

#include "platform/services.h"
#include "printing/print_replies.h"
#include "printing/protocol/payload.h"
#include "base/result.h"

namespace vorpin {

class Runtime;

// Texts of a build whose platform layer has no printer implementation.
inline constexpr const char* kNoRawJobLayer = "Printing is not available: this build has no RAW job printer layer";
inline constexpr const char* kNoDriverLayer = "Printing is not available: this build has no driver printer layer";

// Prints the request: success (with the words of a job left waiting in its
// queue) or the first failure's text, unchanged. The RAW road goes through platform.spooler, the driver roads
// through platform.spooler and platform.page_printers (on `runtime`'s
// blocking pool).
PrintOutcome run_protocol_print(const ProtocolPrintPayload& payload, PlatformServices& platform, Runtime& runtime);

}  // namespace vorpin
