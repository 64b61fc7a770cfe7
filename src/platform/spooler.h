// The print spooler as the printing code uses it: a printer opened by name,
// paper forms, the label configuration record and its document-properties
// modes, the user's default configuration, RAW documents, and the thread's
// last error code.
//
// Every call reports failure through its result and leaves a code for
// last_error(), to be read right after the failing call, and where the layer
// knows it, the cause in its own words (last_error_cause()), which the texts
// for the user give in place of the code. Codes the layers set:
//   5     access denied by the scheduler
//   6     a call on a handle in the wrong state (no document started, ...)
//   8     not enough memory
//   80    a paper form of that name is already registered
//   87    a value the call cannot take (a size outside the queue's range, ...)
//   63    the printer or the scheduler canceled or aborted the job
//   1722  the scheduler cannot be reached
//   1801  no printer of that name
//   0x400 and up: the status code of a refused IPP request, e.g. 0x506
//         (the queue does not accept jobs)
#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"

namespace vorpin {

// --- Last error -------------------------------------------------------------

namespace spooler_detail {
inline thread_local uint32_t last_error_code = 0;
inline thread_local std::string last_error_cause;
}  // namespace spooler_detail

// The code the last failing layer call on this thread left.
inline uint32_t last_error() { return spooler_detail::last_error_code; }

// What the layer said of the last failure ("no such print queue"); empty
// when it left only a code.
inline const std::string& last_error_cause() { return spooler_detail::last_error_cause; }

// Records the code of a failing call (for layer implementations and fakes).
inline void set_last_error(uint32_t code) {
  spooler_detail::last_error_code = code;
  spooler_detail::last_error_cause.clear();
}

// Records the code of a failing call and its cause.
inline void set_last_error(uint32_t code, std::string cause) {
  spooler_detail::last_error_code = code;
  spooler_detail::last_error_cause = std::move(cause);
}

// A failure as the layer left it, kept past the clean-up calls that follow.
struct LayerError {
  uint32_t code = 0;
  std::string cause;
};

inline LayerError take_last_error() { return {last_error(), last_error_cause()}; }

inline void restore_last_error(const LayerError& e) { set_last_error(e.code, e.cause); }

// "TEXT: CAUSE" when the layer gave a cause, else "TEXT (LABEL: 0xCODE)" with
// the code in upper-case hexadecimal.
inline std::string failure_text(const std::string& text, std::string_view code_label, const LayerError& e) {
  if (!e.cause.empty()) return text + ": " + e.cause;
  return text + " (" + std::string(code_label) + ": 0x" + hex_upper(e.code) + ")";
}


namespace spooler_error {
inline constexpr uint32_t kAccessDenied = 5;
inline constexpr uint32_t kInvalidHandle = 6;
inline constexpr uint32_t kNotEnoughMemory = 8;
inline constexpr uint32_t kFileExists = 80;
inline constexpr uint32_t kPrintCancelled = 63;
inline constexpr uint32_t kInvalidParameter = 87;
inline constexpr uint32_t kServerUnavailable = 1722;
inline constexpr uint32_t kInvalidPrinterName = 1801;
}  // namespace spooler_error

// --- Paper forms ----------------------------------------------------------------

inline constexpr uint32_t kFormPrinter = 2;  // a form a printer defines

// A named paper size offered to the spooler. Lengths in thousandths of a mm.
struct PaperForm {
  uint32_t flags = kFormPrinter;
  std::string name;
  int32_t width_um = 0;
  int32_t height_um = 0;
  // The imageable area within the sheet.
  int32_t left_um = 0;
  int32_t top_um = 0;
  int32_t right_um = 0;
  int32_t bottom_um = 0;
};

// --- Label configuration ------------------------------------------------------------

// A printer configuration: the public fields the printing code sets, and the
// scheduler options they stand for, which the driver writes back when it
// merges the record (media=Custom.WxHmm, orientation-requested,
// printer-resolution).
struct LabelConfig {
  // Bits of `fields`: which public fields are set.
  static constexpr uint32_t kOrientation = 0x1;
  static constexpr uint32_t kPaperSize = 0x2;
  static constexpr uint32_t kPaperLength = 0x4;
  static constexpr uint32_t kPaperWidth = 0x8;
  static constexpr uint32_t kPrintQuality = 0x400;
  static constexpr uint32_t kYResolution = 0x2000;
  static constexpr uint32_t kFormName = 0x10000;

  static constexpr int16_t kPortrait = 1;
  static constexpr int16_t kLandscape = 2;
  static constexpr int16_t kPaperUser = 256;
  static constexpr size_t kFormNameUnits = 32;  // the name field, its NUL included

  uint32_t fields = 0;
  int16_t orientation = 0;
  int16_t paper_size = 0;
  int16_t paper_length = 0;   // tenths of a mm
  int16_t paper_width = 0;    // tenths of a mm
  int16_t print_quality = 0;  // dots per inch across
  int16_t y_resolution = 0;   // dots per inch down
  std::string form_name;      // at most kFormNameUnits - 1 characters

  std::vector<std::pair<std::string, std::string>> cups_options;
};

// --- Printers and RAW documents ----------------------------------------------------------

// A document as a RAW job describes it.
struct RawDocInfo {
  std::string doc_name;
  std::string datatype;  // "RAW"
  // The job's language ("zpl", "epl", "cpcl", "tspl"), for a printer that
  // takes each language as a format of its own; empty when not known.
  std::string language = "";
};

// An open printer. Destroying it closes the printer.
class PrinterHandle {
 public:
  virtual ~PrinterHandle() = default;
  PrinterHandle() = default;
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;

  // Registers a paper form; a name registered before keeps its first size.
  virtual bool add_form(const PaperForm& form) = 0;

  // Document properties, size mode: the configuration's size in bytes; 0 or
  // below on failure.
  virtual int32_t configuration_size() = 0;
  // Document properties, out mode: fills `out` with the printer's current
  // default configuration for this user. Negative on failure.
  virtual int32_t default_configuration(LabelConfig& out) = 0;
  // Document properties, in+out mode: the driver checks the changed fields
  // and writes the merged configuration back. Negative when it refuses them.
  virtual int32_t merge_configuration(LabelConfig& config) = 0;

  // Makes the configuration the user's default for this printer.
  virtual bool set_user_default(const LabelConfig& config) = 0;
  // Makes the configuration the default of the handle's next document.
  virtual bool reset(const LabelConfig& config) = 0;

  // One RAW document: start, pages, one or more writes, end. A started
  // document must be ended.
  virtual bool start_doc(const RawDocInfo& doc) = 0;
  virtual bool start_page() = 0;
  // Sends the bytes; `written` receives how many the spooler took.
  virtual bool write(std::span<const uint8_t> bytes, uint32_t& written) = 0;
  virtual bool end_page() = 0;
  virtual bool end_doc() = 0;
};

class Spooler {
 public:
  virtual ~Spooler() = default;

  // Opens a printer by name, read up to its first NUL as the spooler reads
  // a NUL-terminated name. Null on failure (unknown name: 1801).
  virtual std::unique_ptr<PrinterHandle> open_printer(std::string_view name) = 0;
};

}  // namespace vorpin
