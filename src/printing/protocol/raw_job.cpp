// A ready-made label job sent as one RAW document through the spooler.
//
// Order and clean-up: every failure takes the thread's last error code right
// after the failing call, then ends what was started (page, document) and
// closes the printer. A started document is always ended, never aborted.
#include "printing/protocol/raw_job.h"

#include <memory>
#include <string>

#include "base/ascii.h"
#include "printing/driver_print.h"

namespace vorpin {

namespace {

// "TEXT: CAUSE", or "TEXT (Error code: 0xCODE)" when the layer gave no cause.
Error with_code(const std::string& text, const LayerError& e) { return Error{failure_text(text, "Error code", e)}; }

}  // namespace

Status send_raw_job(Spooler& spooler, const RawJob& job) {
  // Closed on every way out once opened.
  std::unique_ptr<PrinterHandle> printer = spooler.open_printer(job.printer_name);
  if (!printer) return with_code("Failed to open printer '" + job.printer_name + "'", take_last_error());

  auto config = ensure_label_form(*printer, job.form.width_mm, job.form.height_mm, job.form.landscape);
  if (!config) return Error{config.error()};
  // The label configuration becomes the default of this handle's job.
  (void)printer->reset(config.value());

  if (!printer->start_doc(RawDocInfo{job.document_name, "RAW", job.language})) {
    return with_code("Failed to start print job", take_last_error());
  }
  if (!printer->start_page()) {
    const LayerError code = take_last_error();
    (void)printer->end_doc();
    return with_code("Failed to start print page", code);
  }

  // One write of all the bytes; a short count is reported, not retried.
  uint32_t written = 0;
  if (!printer->write(job.data, written)) {
    const LayerError code = take_last_error();
    (void)printer->end_page();
    (void)printer->end_doc();
    return with_code("Failed to write to printer", code);
  }
  const bool page_ended = printer->end_page();
  const LayerError page_code = take_last_error();
  if (written != job.data.size()) {
    (void)printer->end_doc();
    return Error{"Incomplete data write: Expected " + std::to_string(job.data.size()) + " bytes, actually wrote " +
                 std::to_string(written) + " bytes"};
  }
  if (!page_ended) {
    (void)printer->end_doc();
    return with_code("Failed to end print page", page_code);
  }
  if (!printer->end_doc()) return with_code("Failed to end print job", take_last_error());
  return ok_status();
}

}  // namespace vorpin
