// A raw job on a driverless queue, and watching a job to its end.
#include "platform/cups/raw_road.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

#include "base/ascii.h"
#include "platform/cups/cups_connect.h"

namespace vorpin::cups {

namespace {

// What the scheduler calls a queue without a driver.
constexpr std::string_view kRawQueueModel = "Local Raw Printer";

// How often a watched job is asked for its state.
constexpr std::chrono::milliseconds kWatchInterval{200};

std::string text_of(ipp_t* response, const char* name) {
  ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
  const char* text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
  return text ? text : "";
}

std::vector<std::string> texts_of(ipp_t* response, const char* name) {
  std::vector<std::string> texts;
  ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
  for (int i = 0; attr && i < ippGetCount(attr); ++i) {
    if (const char* text = ippGetString(attr, i, nullptr)) texts.emplace_back(text);
  }
  return texts;
}

// The parts of an IPP URI; false when it is none.
struct UriParts {
  std::string scheme, host, resource;
  int port = 0;
};

bool split_ipp_uri(const std::string& uri, UriParts& parts) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                      &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    return false;
  }
  parts.scheme = scheme;
  if (parts.scheme != "ipp" && parts.scheme != "ipps") return false;
  parts.host = host;
  parts.port = port;
  parts.resource = resource;
  return true;
}

// A bounded connection to a printer's own service.
PrintResult<HttpPtr> connect_printer(const std::string& uri, const UriParts& parts,
                                     std::chrono::milliseconds timeout) {
  const http_encryption_t encryption = parts.scheme == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  errno = 0;
  HttpPtr http = connect_host_bounded(parts.host, parts.port, encryption, timeout);
  if (!http) {
    const int error = errno;
    return PrintFailure{PrintFailureKind::kUnreachable,
                        "cannot reach the printer at " + uri + ": " +
                            (error != 0 ? std::strerror(error) : "no connection within " + seconds_text(timeout))};
  }
  return http;
}

// A failed request to the printer: its kind, and its words as the cause;
// a request that got no status of its own failed on the connection.
PrintFailure printer_failure(http_t* http, const std::string& uri) {
  const ipp_status_t status = cupsLastError();
  PrintFailure failure = request_failure(http, status);
  if (auto bound = gave_up_after(http)) {
    failure.cause = "the printer at " + uri + " did not answer within " + seconds_text(*bound);
  } else if (failure.kind == PrintFailureKind::kUnreachable) {
    const int error = httpError(http);
    failure.cause = "the printer at " + uri + " ended the connection without an answer" +
                    (error != 0 ? std::string(": ") + std::strerror(error) : "");
  } else {
    const char* said = cupsLastErrorString();
    failure.cause = "the printer at " + uri + " answers: " + (said && *said ? said : ippErrorString(status));
  }
  return failure;
}

// The queue's device and whether it has a driver, from the scheduler.
struct QueueDevice {
  std::string device_uri;
  bool raw = false;
};

PrintResult<QueueDevice> queue_device(http_t* scheduler, const cups_dest_t& dest) {
  static const char* const kAttributes[] = {"device-uri", "printer-make-and-model"};
  ipp_t* request = printer_attributes_request(printer_uri(dest), kAttributes);
  IppPtr response(cupsDoRequest(scheduler, request, "/"));  // frees the request
  if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) return last_request_failure(scheduler);
  return QueueDevice{text_of(response.get(), "device-uri"),
                     text_of(response.get(), "printer-make-and-model") == kRawQueueModel};
}

// A device found by DNS-SD: "dnssd://NAME._ipp._tcp.local/", the name of
// the printer's service rather than its address (CUPS lists the printers it
// finds on the network so).
bool is_dnssd_uri(const std::string& uri) { return uri.starts_with("dnssd://"); }

// The service's own name, "NAME" of dnssd://NAME._ipp._tcp.local/ (the
// address carries it percent-encoded).
std::string service_name(const std::string& uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                      &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    return uri;
  }
  const std::string name = host;
  const size_t service = name.find("._");
  return service == std::string::npos ? name : name.substr(0, service);
}

// The printer's IPP address behind a dnssd:// device, resolved by the
// system's DNS-SD responder (Avahi) within the bound.
PrintResult<std::string> resolve_dnssd_device(const cups_dest_t& dest, const std::string& device_uri,
                                              std::chrono::milliseconds timeout) {
  // A destination of the queue's name carrying only the device, which
  // cupsConnectDest resolves and connects to; it puts the address it found
  // in the device's place.
  cups_dest_t device{dest.name, nullptr, 0, 0, nullptr};
  device.num_options = cupsAddOption("device-uri", device_uri.c_str(), 0, &device.options);
  struct FreeOptions {
    cups_dest_t& d;
    ~FreeOptions() { cupsFreeOptions(d.num_options, d.options); }
  } free_options{device};
  char resource[1024] = "";
  HttpPtr http(cupsConnectDest(&device, CUPS_DEST_FLAGS_DEVICE, static_cast<int>(timeout.count()), nullptr, resource, sizeof resource,
                               nullptr, nullptr));
  const char* resolved = cupsGetOption("device-uri", device.num_options, device.options);
  if (!resolved || !*resolved || is_dnssd_uri(resolved)) {
    return PrintFailure{PrintFailureKind::kUnreachable,
                        "cannot find the printer '" + service_name(device_uri) + "' of queue '" +
                            std::string(dest.name) + "' on the network: no DNS-SD service answers to " + device_uri};
  }
  if (!http) {
    return PrintFailure{PrintFailureKind::kUnreachable, "cannot reach the printer '" + service_name(device_uri) +
                                                            "' at " + resolved + " (found as " + device_uri + ")"};
  }
  return std::string(resolved);
}

// The document formats the printer at `uri` lists.
PrintResult<std::vector<std::string>> printer_formats(const std::string& uri, const UriParts& parts,
                                                      std::chrono::milliseconds timeout) {
  auto http = connect_printer(uri, parts, timeout);
  if (!http) return http.failure();
  static const char* const kAttributes[] = {"document-format-supported"};
  ipp_t* request = printer_attributes_request(uri, kAttributes);
  IppPtr response(cupsDoRequest(http.value().get(), request, parts.resource.c_str()));  // frees the request
  if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) return printer_failure(http.value().get(), uri);
  return texts_of(response.get(), "document-format-supported");
}

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += (all.empty() ? "" : ", ") + t;
  return all;
}

// The cause of a job that did not print: the printer's message, else the
// scheduler's, else the reasons.
std::string ended_cause(ipp_jstate_t state, ipp_t* job) {
  std::string why = text_of(job, "job-printer-state-message");
  if (why.empty()) why = text_of(job, "job-state-message");
  if (why.empty()) {
    std::vector<std::string> reasons = texts_of(job, "job-state-reasons");
    std::erase(reasons, "none");
    why = joined(reasons);
  }
  std::string cause = state == IPP_JSTATE_CANCELED ? "the job was canceled" : "the job was aborted";
  if (!why.empty()) cause += ": " + why;
  return cause;
}

}  // namespace

std::string format_for_language(const std::vector<std::string>& formats, std::string_view language) {
  if (language.empty()) return "";
  for (const std::string& format : formats) {
    const size_t slash = format.find('/');
    if (slash == std::string::npos) continue;
    // The subtype's words: "vnd.zebra-zpl" is vnd, zebra, zpl.
    std::string_view rest = std::string_view(format).substr(slash + 1);
    rest = rest.substr(0, rest.find(';'));
    while (!rest.empty()) {
      const size_t end = std::min(rest.find_first_of(".-+"), rest.size());
      if (equals_ascii_nocase(rest.substr(0, end), language)) return format;
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  return "";
}

PrintResult<RawRoad> raw_road(http_t* scheduler, const cups_dest_t& dest, std::string_view language,
                              std::chrono::milliseconds timeout) {
  auto device = queue_device(scheduler, dest);
  if (!device) return device.failure();
  if (device.value().raw || language.empty()) return RawRoad{};
  std::string printer = device.value().device_uri;
  if (is_dnssd_uri(printer)) {
    auto resolved = resolve_dnssd_device(dest, printer, timeout);
    if (!resolved) return resolved.failure();
    printer = std::move(resolved).value();
  }
  UriParts parts;
  if (!split_ipp_uri(printer, parts)) return RawRoad{};

  const auto formats = printer_formats(printer, parts, timeout);
  if (!formats) return formats.failure();
  std::string format = format_for_language(formats.value(), language);
  if (format.empty()) {
    std::string upper(language);
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return PrintFailure{PrintFailureKind::kUnsupported, "the printer of queue '" + std::string(dest.name) +
                                                            "' lists no format for " + upper + " jobs (it takes " +
                                                            joined(formats.value()) + ")"};
  }
  return RawRoad{std::move(printer), std::move(format)};
}

PrintResult<std::unique_ptr<PrinterJob>> PrinterJob::start(const std::string& printer_uri, const std::string& format,
                                                           const std::string& title,
                                                           std::chrono::milliseconds timeout) {
  UriParts parts;
  if (!split_ipp_uri(printer_uri, parts)) {
    return PrintFailure{PrintFailureKind::kUnsupported, "the printer's address is no IPP address: " + printer_uri};
  }
  auto connected = connect_printer(printer_uri, parts, timeout);
  if (!connected) return connected.failure();
  HttpPtr http = std::move(connected).value();
  IppPtr request = print_job_request(printer_uri, title, format.c_str(), {});
  return std::unique_ptr<PrinterJob>(
      new PrinterJob(std::move(http), printer_uri, std::move(parts.resource), std::move(request)));
}

// The document is kept until it is whole: a printer's service may not
// answer a request's "100 Continue", and one of known length needs none.
PrintStatus PrinterJob::write(const void* data, size_t size) {
  if (!open_) return PrintFailure{PrintFailureKind::kWrongState};
  const auto* bytes = static_cast<const char*>(data);
  document_.insert(document_.end(), bytes, bytes + size);
  return print_ok();
}

PrintStatus PrinterJob::finish() {
  if (!open_) return PrintFailure{PrintFailureKind::kWrongState};
  open_ = false;
  IppPtr response = send_with_document(http_.get(), request_.get(), resource_.c_str(), document_);
  if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) return printer_failure(http_.get(), printer_uri_);
  if (ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER)) job_id_ = ippGetInteger(id, 0);
  return print_ok();
}

// The queue's state as a job waiting in it sees it: paused (cupsdisable),
// stopped with the scheduler's reason, or neither with the printer's
// message.
JobWait stopped_queue_wait(http_t* http, const std::string& printer_uri) {
  static const char* const kAttributes[] = {"printer-state", "printer-state-reasons", "printer-state-message"};
  IppPtr response(cupsDoRequest(http, printer_attributes_request(printer_uri, kAttributes), "/"));
  if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) return {};
  ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
  std::string message = text_of(response.get(), "printer-state-message");
  if (!state || ippGetInteger(state, 0) != IPP_PSTATE_STOPPED) return {JobWaitKind::kNone, std::move(message)};
  const std::vector<std::string> reasons = texts_of(response.get(), "printer-state-reasons");
  const bool paused = std::find(reasons.begin(), reasons.end(), "paused") != reasons.end();
  // The scheduler's message of a queue paused without a reason says only that.
  if (paused && equals_ascii_nocase(message, "Paused")) message.clear();
  return {paused ? JobWaitKind::kQueuePaused : JobWaitKind::kQueueStopped, std::move(message)};
}

PrintResult<JobWait> watch_jobs(http_t* http, const std::string& printer_uri, std::span<const int> job_ids,
                                std::chrono::steady_clock::time_point give_up_at) {
  static const char* const kAttributes[] = {"job-state", "job-state-reasons", "job-state-message",
                                            "job-printer-state-message"};
  UriParts parts;
  const std::string resource = split_ipp_uri(printer_uri, parts) ? parts.resource : "/";
  restart_bound(http);
  // The jobs before `next` are settled. A queue prints its jobs in turn, so
  // the first one on its way tells for those after it.
  size_t next = 0;
  while (true) {
    std::string why;
    ipp_jstate_t state = IPP_JSTATE_COMPLETED;
    for (; next < job_ids.size(); ++next) {
      if (job_ids[next] <= 0) continue;
      ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
      ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_ids[next]);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
      ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
      IppPtr response(cupsDoRequest(http, request, resource.c_str()));  // frees the request
      // A job that can no longer be asked was taken: the spooler has it.
      if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) return JobWait{};
      ipp_attribute_t* state_attr = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
      state = static_cast<ipp_jstate_t>(state_attr ? ippGetInteger(state_attr, 0)
                                                   : static_cast<int>(IPP_JSTATE_COMPLETED));
      if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
        return PrintFailure{PrintFailureKind::kJobEnded, ended_cause(state, response.get())};
      }
      // A printed job shows the printer is reached: the rest are on their way.
      if (state == IPP_JSTATE_COMPLETED) return JobWait{};
      if (state == IPP_JSTATE_HELD) continue;
      why = text_of(response.get(), "job-printer-state-message");
      break;
    }
    if (next >= job_ids.size()) return JobWait{};
    const int waiting = static_cast<int>(job_ids.size() - next);
    // A stopped queue keeps the jobs until it is resumed: watching longer
    // tells nothing more.
    if (state == IPP_JSTATE_PENDING) {
      JobWait wait = stopped_queue_wait(http, printer_uri);
      if (wait.kind != JobWaitKind::kNone) {
        wait.jobs = waiting;
        return wait;
      }
      // Behind a job of another print: the printer's word on that one.
      if (why.empty()) why = std::move(wait.reason);
    }
    if (std::chrono::steady_clock::now() + kWatchInterval > give_up_at) {
      if (why.empty()) return JobWait{};
      return JobWait{JobWaitKind::kPrinterNotReached, std::move(why), waiting};
    }
    std::this_thread::sleep_for(kWatchInterval);
  }
}

}  // namespace vorpin::cups
