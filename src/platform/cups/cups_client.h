// What the spooler and the page printer share of libcups: owned handles,
// the scheduler connection, resolving a printer name to a destination, the
// facts of a queue, and a job's request sent with its whole document.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/paper_sizes.h"
#include "platform/print_failure.h"

namespace vorpin::cups {

// Closes a connection and forgets the bound of its waits (cups_connect.h).
struct HttpClose {
  void operator()(http_t* http) const;
};
using HttpPtr = std::unique_ptr<http_t, HttpClose>;

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDelete>;

using OptionList = std::vector<std::pair<std::string, std::string>>;

// An option array for the libcups calls that take one, freed with it.
class CupsOptions {
 public:
  explicit CupsOptions(const OptionList& options);
  ~CupsOptions() { cupsFreeOptions(count_, options_); }
  CupsOptions(const CupsOptions&) = delete;
  CupsOptions& operator=(const CupsOptions&) = delete;
  int count() const { return count_; }
  cups_option_t* get() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

// The cause a failure names when the scheduler knows no queue of that name.
inline constexpr const char* kNoSuchQueue = "no such print queue";

// A failed request on `http` as the print layer reports it: the scheduler
// unreachable or silent past the connection's bound, no such queue, access
// refused, or the request refused with its status; the cause in words
// (what the scheduler answered, or how long it did not).
PrintFailure request_failure(http_t* http, ipp_status_t status);

// The failure of the thread's last CUPS request, made on `http`.
PrintFailure last_request_failure(http_t* http);

// The bound of a print road's connect and of each call on its scheduler
// connection (the queue's lookup, the hand-over of a print's jobs, their
// watch): longer than a listing's, as the scheduler may take a while over a
// document, but never a hang on one that accepts and does not answer, or
// answers a byte at a time. A call on a hung scheduler answers within it.
inline constexpr std::chrono::milliseconds kPrintTimeout{10000};

// The bound of each connection to a printer's own service: a driverless
// printer may first ask its device for its status (lprint waits up to 10 s
// for it) before it answers.
inline constexpr std::chrono::milliseconds kPrinterTimeout{30000};

// A connection of its own to the scheduler (CUPS_SERVER or client.conf)
// whose connect and waits give up after `timeout`; kUnreachable when it
// cannot be reached.
PrintResult<HttpPtr> connect_scheduler(std::chrono::milliseconds timeout);

// The destination of that name, the user's lpoptions merged in;
// kNoSuchQueue when the scheduler knows no such printer. The name is read
// up to its first NUL.
PrintResult<DestPtr> resolve_destination(http_t* http, std::string_view name);

// The IPP URI of a resolved destination.
std::string printer_uri(const cups_dest_t& dest);

// A Get-Printer-Attributes request for the printer at `uri` asking for
// `attributes`, as the current user; cupsDoRequest frees it.
ipp_t* printer_attributes_request(const std::string& uri, std::span<const char* const> attributes);

// A range of sizes, hundredths of a mm.
struct SizeRange {
  int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

// The unprintable edges of a paper, hundredths of a mm.
using Margins = PaperMargins;

// A size of media-col-database (a range for custom sizes) and its margins.
struct ListedMargins {
  SizeRange size;
  Margins margins;
};

// What a queue reports of itself that printing relies on.
struct QueueFacts {
  bool reports_sizes = false;                     // media-size-supported given
  std::vector<SizeRange> custom_ranges;           // its ranges
  std::vector<std::pair<int32_t, int32_t>> sizes; // its fixed sizes
  std::vector<std::string> media_names;           // media-supported
  std::vector<ListedMargins> listed_margins;      // media-col-database
  int32_t resolution_x = 0, resolution_y = 0;     // printer-resolution-default, dpi; 0 if none
  std::string media_default;                      // media-default
  int orientation_default = 0;                    // orientation-requested-default
};

// Asks the scheduler for the queue's facts.
PrintResult<QueueFacts> query_queue(http_t* http, const cups_dest_t& dest);

// The paper a label of that size (hundredths of a mm) is printed on
// (choose_paper): a size the queue lists within 1 mm a side, with the name
// it lists it by, else a custom size, else a listed size within 1 mm
// turned, else a custom size turned; nullopt when it takes none of them.
// A custom size keeps the margins of its driver's custom size when the
// queue has a PPD, else of the media-col-database range holding it; a
// listed size those the queue lists for it. A queue that reports no sizes
// takes any, without margins.
std::optional<PrintedPaper> printed_paper(http_t* http, const cups_dest_t& dest, const QueueFacts& facts,
                                          int32_t width_hmm, int32_t length_hmm);

// Whether the queue takes a label of that size (hundredths of a mm): on a
// listed size within 1 mm a side or a custom size, either way round
// (choose_paper). A queue that reports no sizes takes any.
bool queue_takes_size(const QueueFacts& facts, int32_t width_hmm, int32_t length_hmm);

// Why the queue does not take a label of that size, naming the sizes
// nearest to it that it lists and the custom sizes it prints.
std::string size_refusal(const QueueFacts& facts, int32_t width_hmm, int32_t length_hmm);

// A paper size from a media name (PWG, PPD or "Custom.WxHmm"), hundredths of a mm.
std::optional<std::pair<int32_t, int32_t>> media_size(std::string_view media);

// "Custom.50.2x30mm" for a size in tenths of a mm.
std::string custom_media_name(int32_t width_tenths, int32_t length_tenths);

// A resolution option value ("203dpi", "300x600dpi", "118dpcm") in dpi.
std::optional<std::pair<int32_t, int32_t>> parse_resolution(std::string_view text);

// A Print-Job request for the printer or queue at `uri`, as the current
// user: the job's name, its document's format and the job's options.
IppPtr print_job_request(const std::string& uri, const std::string& title, const char* format,
                         const OptionList& options);

// Sends `request` with its whole document on `http` (of known length, so
// a peer that does not answer "100 Continue" needs not) and reads the
// answer; null when none came, cupsLastError() then telling why.
IppPtr send_with_document(http_t* http, ipp_t* request, const char* resource, std::span<const char> document);

}  // namespace vorpin::cups
