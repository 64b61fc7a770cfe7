// A raw job on a driverless queue. Such a queue's device is the printer's
// own IPP service, which takes a label language only as a document format
// of its own (application/vnd.zebra-zpl, ...): sent through the scheduler
// as raw bytes, it reaches the printer as application/octet-stream, which a
// label printer refuses. The scheduler itself takes no such format, so the
// job goes to the printer's service directly, in the format it lists.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cups/cups_client.h"
#include "platform/job_wait.h"
#include "platform/print_failure.h"

namespace vorpin::cups {

// Where a raw job of one language goes.
struct RawRoad {
  std::string printer_uri;  // empty: through the scheduler as raw bytes
  std::string format;       // the document format at printer_uri
};

// A queue without a driver keeps the raw road, and so does one whose device
// is no IPP printer. A queue with a driver on an IPP printer (an ipp:// or
// ipps:// device, or a dnssd:// one, resolved to the printer's address by
// DNS-SD) sends to the printer in the format it lists for the language;
// kUnsupported when it lists none, kUnreachable naming the printer when a
// dnssd:// device cannot be resolved, or the failure of asking it.
PrintResult<RawRoad> raw_road(http_t* scheduler, const cups_dest_t& dest, std::string_view language,
                                std::chrono::milliseconds timeout);

// The format of `formats` that carries `language`: one whose subtype has
// the language as a word of its own ("vnd.zebra-zpl" for zpl), or "".
std::string format_for_language(const std::vector<std::string>& formats, std::string_view language);

// A job of one document sent to a printer's own IPP service as one
// Print-Job request when the document is finished. Destroying a job that was
// not finished sends nothing.
class PrinterJob {
 public:
  // Connects and prepares the request.
  static PrintResult<std::unique_ptr<PrinterJob>> start(const std::string& printer_uri, const std::string& format,
                                           const std::string& title, std::chrono::milliseconds timeout);
  ~PrinterJob() = default;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // Adds bytes to the document.
  [[nodiscard]] PrintStatus write(const void* data, size_t size);
  // Sends the request with the whole document and reads the printer's
  // answer.
  [[nodiscard]] PrintStatus finish();

  http_t* http() const { return http_.get(); }
  const std::string& printer_uri() const { return printer_uri_; }
  int job_id() const { return job_id_; }

 private:
  PrinterJob(HttpPtr http, std::string printer_uri, std::string resource, IppPtr request)
      : http_(std::move(http)),
        printer_uri_(std::move(printer_uri)),
        resource_(std::move(resource)),
        request_(std::move(request)) {}
  HttpPtr http_;
  std::string printer_uri_;
  std::string resource_;
  IppPtr request_;
  std::vector<char> document_;
  int job_id_ = 0;
  bool open_ = true;
};

// Watches the jobs of one print, sent in this order to the queue or printer
// at `printer_uri`, until they end or `give_up_at` has passed. kJobEnded,
// with the printer's reason as the cause, when one was canceled or aborted.
// Jobs in a paused or stopped queue are said to wait there (at once: they
// wait until the queue is resumed), and so are those still on their way
// when the time is up while the scheduler reports why it cannot reach the
// printer; the wait counts them. Otherwise no wait: a job completed (the
// printer is reached: the rest follow), they are held or on their way
// without a word against them (the spooler has them), or can no longer be
// asked.
PrintResult<JobWait> watch_jobs(http_t* http, const std::string& printer_uri, std::span<const int> job_ids,
                                std::chrono::steady_clock::time_point give_up_at);

// The wait of a job in the queue at `printer_uri`: paused or stopped when
// the queue is, else none with the printer's message as the reason (also
// when it cannot be asked, without one).
JobWait stopped_queue_wait(http_t* http, const std::string& printer_uri);

}  // namespace vorpin::cups
