// The protocol print command: defaults of the request, the road chosen by
// protocol, the quarter turn, copies, and the hand-over to the printer layer.
//
// Roads, by protocol compared without regard to ASCII letter case:
//   windows_printing, macos_printing  driver road, direct: the picture text
//                                     as sent, drawn once, one job a copy,
//                                     turn passed on
//   epl, zpl, cpcl, tspl              the language's job, one RAW document,
//                                     copies inside the job
//   anything else                     driver road, fallback: the picture
//                                     decoded (and turned) first
#include "printing/protocol/protocol_print.h"

#include <array>
#include <new>
#include <string_view>

#include "base/ascii.h"
#include "printing/protocol/protocol_print_command.h"
#include "printing/picture_text.h"
#include "printing/png/png_write.h"
#include "printing/png/quarter_turn.h"
#include "printing/protocol/label_jobs.h"
#include "printing/protocol/raw_job.h"
#include "printing/system_print.h"

namespace vorpin {

namespace {

constexpr int32_t kDefaultDpi = 203;
constexpr int32_t kDefaultPrintDepth = 12;

using Builder = Result<JobBytes> (*)(const LabelJobRequest&);

struct LanguageRoad {
  std::string_view protocol;
  Builder build;
};

constexpr std::array<LanguageRoad, 4> kLanguages = {{
    {"epl", build_epl},
    {"zpl", build_zpl},
    {"cpcl", build_cpcl},
    {"tspl", build_tspl},
}};

constexpr std::array<std::string_view, 2> kDirectDriverProtocols = {"windows_printing", "macos_printing"};

// The language road a protocol names, or nullptr.
const LanguageRoad* language_for(std::string_view protocol) {
  for (const LanguageRoad& road : kLanguages) {
    if (equals_ascii_nocase(protocol, road.protocol)) return &road;
  }
  return nullptr;
}

// Whether a protocol names the direct driver road.
bool is_direct_driver(std::string_view protocol) {
  for (std::string_view name : kDirectDriverProtocols) {
    if (equals_ascii_nocase(protocol, name)) return true;
  }
  return false;
}

// The label's size and offsets as the job sees them, millimetres.
struct JobGeometry {
  double width_mm;
  double height_mm;
  double offset_x_mm;
  double offset_y_mm;
};

// Width with height and the two offsets swapped when the picture is turned.
JobGeometry job_geometry(const ProtocolPrintPayload& p, bool turned) {
  if (turned) return {p.height, p.width, p.offsetY, p.offsetX};
  return {p.width, p.height, p.offsetX, p.offsetY};
}

// The driver road: the label drawn once, one job a copy.
PrintOutcome print_driver(PlatformServices& platform, Runtime& runtime, const DriverPrintRequest& request) {
  if (platform.spooler == nullptr || platform.page_printers == nullptr) return Error{kNoDriverLayer};
  return print_image_system(runtime, *platform.spooler, *platform.page_printers, request);
}

// The RAW road: the language's job, then one document.
PrintOutcome print_language(PlatformServices& platform, const LanguageRoad& road, const ProtocolPrintPayload& p,
                      const LabelPicture& picture, const JobGeometry& g, int32_t dpi, int32_t depth, int32_t copies) {
  auto job = road.build({.picture = picture,
                         .label_width_mm = g.width_mm,
                         .label_height_mm = g.height_mm,
                         .offset_x_mm = g.offset_x_mm,
                         .offset_y_mm = g.offset_y_mm,
                         .dpi = dpi,
                         .print_depth = depth,
                         .copies = copies});
  if (!job) return Error{job.error()};
  if (platform.spooler == nullptr) return Error{kNoRawJobLayer};
  RawJob raw;
  raw.printer_name = p.printerName;
  raw.document_name = kRawJobDocumentName;
  raw.language = std::string(road.protocol);
  raw.data = job.value();
  raw.form = LabelForm{g.width_mm, g.height_mm, g.width_mm > g.height_mm};
  return send_raw_job(*platform.spooler, raw);
}

// The request's steps in order; the first failure is the reply.
PrintOutcome print_request(const ProtocolPrintPayload& p, PlatformServices& platform, Runtime& runtime) {
  const int32_t dpi = p.dpi.value_or(kDefaultDpi);
  const int32_t copy_count = p.copies >= 2 ? p.copies : 1;

  if (is_direct_driver(p.protocol)) {
    // The driver road checks, decodes and turns the picture itself.
    const DriverPrintRequest request{.printer_name = p.printerName,
                                     .picture_text = p.imageData,
                                     .source_dpi = dpi,
                                     .label_width_mm = p.width,
                                     .label_height_mm = p.height,
                                     .offset_x_mm = p.offsetX,
                                     .offset_y_mm = p.offsetY,
                                     .quarter_turn = p.rotate90,
                                     .copies = copy_count};
    return print_driver(platform, runtime, request);
  }

  const int32_t depth = p.printDepth.value_or(kDefaultPrintDepth);
  const bool turn = p.rotate90 == true;
  const JobGeometry g = job_geometry(p, turn);

  if (const LanguageRoad* road = language_for(p.protocol)) {
    // The job unfilters and packs the picture row by row and turns its bits.
    auto rows = decode_image_rows(p.imageData);
    if (!rows) return Error{rows.error()};
    return print_language(platform, *road, p, LabelPicture(rows.value(), turn), g, dpi, depth, copy_count);
  }

  auto decoded = decode_image_data(p.imageData);
  if (!decoded) return Error{decoded.error()};
  Picture picture = turn ? turn_quarter_clockwise(decoded.value()) : std::move(decoded).value();

  // Fallback driver road: the turned picture travels as a new PNG data URL
  // and is not turned a second time.
  std::string picture_text = p.imageData;
  if (turn) {
    auto png = encode_png(picture);
    if (!png) return Error{"Failed to encode rotated image: " + png.error()};
    picture_text = png_data_url(png.value());
  }
  const DriverPrintRequest request{.printer_name = p.printerName,
                                   .picture_text = std::move(picture_text),
                                   .source_dpi = dpi,
                                   .label_width_mm = g.width_mm,
                                   .label_height_mm = g.height_mm,
                                   .offset_x_mm = g.offset_x_mm,
                                   .offset_y_mm = g.offset_y_mm,
                                   .quarter_turn = false,
                                   .copies = copy_count};
  return print_driver(platform, runtime, request);
}

}  // namespace

PrintOutcome run_protocol_print(const ProtocolPrintPayload& payload, PlatformServices& platform, Runtime& runtime) {
  try {
    return print_request(payload, platform, runtime);
  } catch (const std::bad_alloc&) {
    // A picture within the decoder's limit can still exhaust memory later.
    return Error{"Not enough memory to print the label"};
  }
}

ProtocolPrintOutcome print_label_protocol(CommandEnv& env, const json& payload) {
  ProtocolPrintOutcome outcome;
  auto record = read_protocol_print_payload(payload);
  if (!record) {
    outcome.payload_refusal = record.error();
    return outcome;
  }
  outcome.printed = run_protocol_print(record.value(), env.platform, env.runtime);
  return outcome;
}

}  // namespace vorpin
