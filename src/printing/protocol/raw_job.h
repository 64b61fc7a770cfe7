// Sending a ready-made label job (EPL, ZPL, CPCL or TSPL bytes) to a printer
// as one raw spooler document on a custom paper form of the label's size.
//
// What the road does with one job, in order:
//   1. open the queue by `printer_name` exactly as given (no trimming; an
//      empty or unknown name fails):
//        "Failed to open printer '{name}': {cause}"
//   2. the label form step (ensure_label_form, driver_print.h): offer the
//      form "AddressLabel_{W}x{H}mm" of `form` (sizes below 1 mm or not a
//      number count as 1 mm) and make a page setup (custom paper of that
//      size, `form.landscape`) the queue's per-user default; its failures are
//        "Failed to read the printer's settings: {cause}",
//        "Driver rejected custom form: {why}"
//   3. start a raw job named `document_name` with that page setup, send all
//      of `data` at once, finish the job:
//        "Failed to start print job: {cause}"
//        "Failed to write to printer: {cause}"
//        "Incomplete data write: Expected {n} bytes, actually wrote {m} bytes"
//        "Failed to end print job: {cause}"
//      (a job the spooler refuses as it is handed over was never started:
//        "Failed to start print job: {cause}")
//      A started job is always finished, never withdrawn; the queue is
//      closed on every way out. A job the queue keeps waiting (paused,
//      stopped, a printer not reached) is printed with the words that say so.
// {cause} is the layer's, else the failure's kind in words (print_replies.h):
// "Failed to open printer 'X': no such print queue".
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"
#include "platform/spooler.h"
#include "printing/print_replies.h"

namespace vorpin {

// Document name of every RAW label job.
inline constexpr const char* kRawJobDocumentName = "Label Designer Print";

// The custom paper form a print selects, in millimetres as the caller has
// them (the road applies the 1 mm floor itself).
struct LabelForm {
  double width_mm = 0;
  double height_mm = 0;
  bool landscape = false;  // the RAW road asks for landscape when width > height
};

// One RAW document. `data` is borrowed for the length of the call.
struct RawJob {
  std::string printer_name;
  std::string document_name = kRawJobDocumentName;
  std::span<const uint8_t> data;
  LabelForm form;
  std::string language = "";  // "zpl", "epl", "cpcl" or "tspl"; empty when not known
};

// Sends the whole job as one document; returns once the spooler has
// accepted it, or the first failure's text (see above). Blocks the calling
// thread; safe to call from several threads at once.
[[nodiscard]] PrintOutcome send_raw_job(Spooler& spooler, const RawJob& job);

}  // namespace vorpin
