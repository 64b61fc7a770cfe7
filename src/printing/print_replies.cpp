// The replies of the two print roads when a step fails.
#include "printing/print_replies.h"

#include <array>


namespace vorpin {

namespace {

// A step's text on one road, followed by ": CAUSE" when the layer named
// one; `then_cause` texts name at least the failure's kind. No text: the
// road has no such step.
struct RoadText {
  const char* text = nullptr;
  // Matters only when the layer named no cause: print_reply appends a cause it was given whatever
  // this flag says.
  bool then_cause = false;
  bool code = true;
};

// Rows are found by comparing `step`, not by position, so their order in the table is free. A step
// without a row gets an empty reply.
struct StepText {
  PrintStep step;
  RoadText raw;
  RoadText driver;
};

// "{name}" stands for the printer's name.
constexpr std::array<StepText, 12> kStepTexts = {{
    {PrintStep::kOpenQueue, {"Failed to open printer '{name}'", true}, {"Failed to open printer", true}},
    {PrintStep::kQueueSetup, {"Failed to read the printer's settings", true}, {"Failed to read the printer's settings", true}},
    {PrintStep::kPaperRefused, {"Driver rejected custom form"}, {"Driver rejected custom form"}},
    {PrintStep::kOpenPagePrinter, {}, {"Failed to create printer device context", true}},
    {PrintStep::kNoResolution, {}, {"Failed to get printer DPI"}},
    {PrintStep::kNoPrintableArea, {}, {"Failed to get printer printable area"}},
    {PrintStep::kStartJob, {"Failed to start print job", true}, {"Failed to start print job", true}},
    {PrintStep::kStartPage, {}, {"Failed to start print page", true}},
    {PrintStep::kSend, {"Failed to write to printer", true}, {}},
    {PrintStep::kDraw, {}, {"Failed to draw image to printer device, return value: 0", true}},
    {PrintStep::kEndPage, {}, {"Failed to end print page", true}},
    {PrintStep::kEndJob, {"Failed to end print job", true}, {"Failed to end print document", true}},
}};

// What a failure of that kind is, for a layer that named no cause.
std::string_view kind_words(PrintFailureKind kind) {
  // There is no default case, so a compiler that checks switches over enums can point out a kind
  // added without words here.
  switch (kind) {
    case PrintFailureKind::kNoSuchQueue: return "no such print queue";
    case PrintFailureKind::kUnreachable: return "cannot reach the print scheduler";
    case PrintFailureKind::kDenied: return "access denied";
    case PrintFailureKind::kRefused: return "the print scheduler refused the request";
    case PrintFailureKind::kJobEnded: return "the job was canceled";
    case PrintFailureKind::kUnsupported: return "the printer does not take this job";
    case PrintFailureKind::kOutOfMemory: return "not enough memory";
    case PrintFailureKind::kWrongState: return "the job was in no state for this step";
  }
  // Reached only for a value that matches none of the cases above.
  return "the print failed";
}

}  // namespace

std::string print_reply(PrintRoad road, PrintStep step, const PrintFailure& failure, std::string_view printer_name) {
  for (const StepText& row : kStepTexts) {
    if (row.step != step) continue;
    const RoadText& on_road = road == PrintRoad::kRaw ? row.raw : row.driver;
    // A std::string must not be built from a null pointer, so a step this road lacks starts as
    // empty text.
    std::string reply = on_road.text ? on_road.text : "";
    // The 6 is the length of "{name}", and only the first one is replaced. This comes before the
    // cause is added, so a cause that happens to contain "{name}" stays as it is.
    if (const size_t at = reply.find("{name}"); at != std::string::npos) reply.replace(at, 6, printer_name);
    if (!failure.cause.empty()) return reply + ": " + failure.cause;
    if (!on_road.then_cause) return reply;
    // For example, kSend on the raw road with kind kDenied and no cause gives "Failed to write to
    // printer: access denied".
    return reply + ": " + std::string(kind_words(failure.kind));
  }
  return {};
}

std::string waiting_reply(const JobWait& wait, std::string_view printer_name) {
  const std::string queue = "The print queue '" + std::string(printer_name) + "'";
  // Empty for a single job, and the texts below test that emptiness to choose between singular and
  // plural wording.
  const std::string copies = wait.jobs > 1 ? std::to_string(wait.jobs) + " copies of the label" : "";
  // With 3 jobs this is ": the 3 copies of the label print when the queue is resumed". Only the
  // paused and stopped texts use it.
  const std::string resumed =
      ": " + (copies.empty() ? std::string("the label prints") : "the " + copies + " print") + " when the queue is resumed";
  switch (wait.kind) {
    case JobWaitKind::kNone:
      return {};
    case JobWaitKind::kQueuePaused:
      return queue + " is paused" + (wait.reason.empty() ? "" : " (" + wait.reason + ")") + resumed;
    case JobWaitKind::kQueueStopped:
      return queue + " is stopped" + (wait.reason.empty() ? "" : " (" + wait.reason + ")") + resumed;
    case JobWaitKind::kPrinterNotReached:
      // Ends with the reason instead of `resumed`, since this wait is over once the printer is
      // reached, not when someone resumes the queue.
      return (copies.empty() ? std::string("The label waits") : copies + " wait") + " in the print queue '" +
             std::string(printer_name) + "' until the printer can be reached: " + wait.reason;
  }
  return {};
}

// The step returned selects the row print_reply reads. A kind not listed here, including one added
// later, counts as kEndJob.
PrintStep finish_step(const PrintFailure& failure) {
  switch (failure.kind) {
    case PrintFailureKind::kNoSuchQueue:
    case PrintFailureKind::kDenied:
    case PrintFailureKind::kRefused:
      return PrintStep::kStartJob;
    default:
      return PrintStep::kEndJob;
  }
}

Result<ordered_json> print_command_reply(const PrintOutcome& outcome) {
  // The error is wrapped again because the two Result types hold different values.
  if (!outcome) return Error{outcome.error()};
  // An explicit JSON null, distinct from an empty object.
  if (outcome.value().waiting.empty()) return ordered_json(nullptr);
  ordered_json reply = ordered_json::object();
  reply["waiting"] = outcome.value().waiting;
  return reply;
}

std::string incomplete_send_reply(size_t expected, size_t sent) {
  return "Incomplete data write: Expected " + std::to_string(expected) + " bytes, actually wrote " +
         std::to_string(sent) + " bytes";
}

}  // namespace vorpin
