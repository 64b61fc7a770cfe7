// The replies of the two print roads when a step fails.
#include "printing/print_replies.h"

#include <array>

#include "base/ascii.h"

namespace vorpin {

namespace {

// A step's text on one road; `then_cause` adds ": CAUSE" when the layer
// named one, else " (LABEL: 0xCODE)", or nothing when `code` is false. No
// text: the road has no such step.
struct RoadText {
  const char* text = nullptr;
  bool then_cause = false;
  bool code = true;
};

struct StepText {
  PrintStep step;
  RoadText raw;
  RoadText driver;
};

// "{name}" stands for the printer's name.
constexpr std::array<StepText, 12> kStepTexts = {{
    {PrintStep::kOpenQueue, {"Failed to open printer '{name}'", true}, {"Failed to open printer", true}},
    {PrintStep::kQueueSetup, {"Failed to query DEVMODE size"}, {"Failed to query DEVMODE size"}},
    {PrintStep::kPaperRefused, {"Driver rejected custom form", true, false}, {"Driver rejected custom form", true, false}},
    {PrintStep::kOpenPagePrinter, {}, {"Failed to create printer device context", true}},
    {PrintStep::kNoResolution, {}, {"Failed to get printer DPI"}},
    {PrintStep::kNoPrintableArea, {}, {"Failed to get printer printable area"}},
    {PrintStep::kStartJob, {"Failed to start print job", true}, {"Failed to start print job", true}},
    {PrintStep::kStartPage, {}, {"Failed to start print page", true}},
    {PrintStep::kSend, {"Failed to write to printer", true}, {}},
    {PrintStep::kDraw, {}, {"Failed to draw image to printer device, return value: 0"}},
    {PrintStep::kEndPage, {}, {"Failed to end print page"}},
    {PrintStep::kEndJob, {"Failed to end print job", true}, {"Failed to end print document"}},
}};

}  // namespace

uint32_t failure_code(const PrintFailure& failure) {
  switch (failure.kind) {
    case PrintFailureKind::kNoSuchQueue: return 1801;
    case PrintFailureKind::kUnreachable: return 1722;
    case PrintFailureKind::kDenied: return 5;
    case PrintFailureKind::kRefused: return static_cast<uint32_t>(failure.ipp_status);
    case PrintFailureKind::kJobEnded: return 63;
    case PrintFailureKind::kUnsupported: return 87;
    case PrintFailureKind::kOutOfMemory: return 8;
    case PrintFailureKind::kWrongState: return 6;
  }
  return 6;
}

std::string print_reply(PrintRoad road, PrintStep step, const PrintFailure& failure, std::string_view printer_name) {
  for (const StepText& row : kStepTexts) {
    if (row.step != step) continue;
    const RoadText& on_road = road == PrintRoad::kRaw ? row.raw : row.driver;
    std::string reply = on_road.text ? on_road.text : "";
    if (const size_t at = reply.find("{name}"); at != std::string::npos) reply.replace(at, 6, printer_name);
    if (!on_road.then_cause) return reply;
    if (!failure.cause.empty()) return reply + ": " + failure.cause;
    if (!on_road.code) return reply;
    const char* label = road == PrintRoad::kRaw ? "Error code" : "Error";
    return reply + " (" + label + ": 0x" + hex_upper(failure_code(failure)) + ")";
  }
  return {};
}

std::string incomplete_send_reply(size_t expected, size_t sent) {
  return "Incomplete data write: Expected " + std::to_string(expected) + " bytes, actually wrote " +
         std::to_string(sent) + " bytes";
}

}  // namespace vorpin
