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

}  // namespace vorpin::cups
