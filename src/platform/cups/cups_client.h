// The scheduler connection and what every request shares: owned handles,
// the test of a request's status, reading an answer's texts, the failures
// the print layer reports, and resolving a printer name to a destination.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Whether a request's status is a failure: anything past the successful
// statuses, a redirection as much as an error. Every answer is judged by
// this one test.
constexpr bool failed_status(ipp_status_t status) { return status >= IPP_STATUS_REDIRECTION_OTHER_SITE; }

// Whether the thread's last request got its answer: a response, with a
// successful status.
inline bool answered(const IppPtr& response) { return response && !failed_status(cupsLastError()); }

// The first text of an answer's attribute, "" when it has none.
std::string text_of(ipp_t* response, const char* name);

// All texts of an answer's attribute.
std::vector<std::string> texts_of(ipp_t* response, const char* name);

// "a, b, c".
std::string joined(const std::vector<std::string>& texts);

// The parts of an ipp:// or ipps:// URI.
struct UriParts {
  std::string scheme, host, resource;
  int port = 0;
};

// Splits an IPP URI; false when it is none.
bool split_ipp_uri(const std::string& uri, UriParts& parts);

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

}  // namespace vorpin::cups
