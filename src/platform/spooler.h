// The print spooler as the printing code uses it: a print queue opened by
// name, the user's paper forms, the page setup a queue prints with (its
// paper, orientation and resolution), the user's default page setup, and
// raw jobs sent through the queue.
//
// Every call returns its result or a PrintFailure (platform/print_failure.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/paper_sizes.h"
#include "platform/job_wait.h"
#include "platform/print_failure.h"

namespace vorpin {

// A named paper size for the user's form registry. Lengths in thousandths of a mm.
struct PaperForm {
  std::string name;
  int32_t width_um = 0;
  int32_t height_um = 0;
  // The imageable area within the sheet.
  int32_t left_um = 0;
  int32_t top_um = 0;
  int32_t right_um = 0;
  int32_t bottom_um = 0;
};

// The most characters of a paper name a page setup carries.
inline constexpr size_t kPaperNameLength = 31;

// What a queue prints a page with. A field of 0 or empty is not set: the
// queue's own default stands.
struct PageSetup {
  int32_t paper_width_tenths = 0;   // tenths of a mm
  int32_t paper_length_tenths = 0;  // tenths of a mm
  std::string paper_name;           // a registered form or a media name the scheduler knows; kPaperNameLength at most
  bool landscape = false;
  int32_t dpi_x = 0;  // dots per inch across
  int32_t dpi_y = 0;  // dots per inch down
};

// A queue's resolution in dots per inch; 0 where it tells none.
struct Resolution {
  int32_t x = 0;
  int32_t y = 0;
};

// One raw job's document being sent, on its queue's connection: it ends
// before its queue is closed. Destroying a job that was not finished
// withdraws it: nothing of it is printed.
class RawJobStream {
 public:
  virtual ~RawJobStream() = default;
  RawJobStream() = default;
  RawJobStream(const RawJobStream&) = delete;
  RawJobStream& operator=(const RawJobStream&) = delete;

  // Sends bytes of the document; the number of bytes the spooler took.
  [[nodiscard]] virtual PrintResult<size_t> send(std::span<const uint8_t> bytes) = 0;
  // Ends the document and watches the job until the printer has taken it
  // or refused it (kJobEnded); a job left waiting in its queue says why.
  [[nodiscard]] virtual PrintResult<JobWait> finish() = 0;
};

// An open print queue. Destroying it closes it.
class PrintQueue {
 public:
  virtual ~PrintQueue() = default;
  PrintQueue() = default;
  PrintQueue(const PrintQueue&) = delete;
  PrintQueue& operator=(const PrintQueue&) = delete;

  // Registers a paper form: true when registered, false when the name has
  // one already, which keeps its first size.
  [[nodiscard]] virtual PrintResult<bool> add_paper_form(const PaperForm& form) = 0;
  // The user's default page setup for this queue: the user's options over
  // the queue's defaults.
  [[nodiscard]] virtual PrintResult<PageSetup> user_page_setup() = 0;
  // Whether the queue takes the page setup: kUnsupported for a paper
  // outside the sizes it prints.
  [[nodiscard]] virtual PrintStatus check_page_setup(const PageSetup& setup) = 0;
  // The paper the queue prints the page setup's paper on, and the margins
  // its printer keeps there; kUnsupported, with the reason, for a paper it
  // does not take. A queue that tells nothing of its papers prints the
  // setup's own, without margins.
  [[nodiscard]] virtual PrintResult<PrintedPaper> printed_paper(const PageSetup& setup) {
    return PrintedPaper{setup.paper_width_tenths * 10, setup.paper_length_tenths * 10, false, {}, {}};
  }
  // Makes the page setup's paper and orientation the user's default.
  [[nodiscard]] virtual PrintStatus save_user_default(const PageSetup& setup) = 0;
  // The resolution the queue prints at by default.
  [[nodiscard]] virtual PrintResult<Resolution> resolution() = 0;
  // Starts a raw job of one document named `title` printed with `setup`.
  // `language` ("zpl", "epl", "cpcl", "tspl"; empty when not known) lets a
  // printer that takes each label language as a format of its own be sent
  // the format it lists for it.
  [[nodiscard]] virtual PrintResult<std::unique_ptr<RawJobStream>> start_raw_job(const std::string& title,
                                                                                 std::string_view language,
                                                                                 const PageSetup& setup) = 0;
};

class Spooler {
 public:
  virtual ~Spooler() = default;

  // Opens a queue by name, read up to its first NUL (kNoSuchQueue for an
  // unknown or empty name).
  [[nodiscard]] virtual PrintResult<std::unique_ptr<PrintQueue>> open_queue(std::string_view name) = 0;
};

}  // namespace vorpin
