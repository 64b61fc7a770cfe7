// The road of a raw job, and the job sent to a printer's own service.
#include "platform/cups/raw_road.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"
#include "platform/cups/cups_connect.h"
#include "platform/cups/job_streams.h"

namespace vorpin::cups {

namespace {

// What the scheduler calls a queue without a driver.
constexpr std::string_view kRawQueueModel = "Local Raw Printer";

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
  const std::string uri = printer_uri(dest);
  // Get-Printer-Attributes: printer-uri and requesting-user-name;
  // requested-attributes names those read here.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  IppPtr response(cupsDoRequest(scheduler, request, "/"));  // frees the request
  if (!answered(response)) return last_request_failure(scheduler);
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
  // Get-Printer-Attributes: printer-uri and requesting-user-name;
  // requested-attributes names those read here.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  IppPtr response(cupsDoRequest(http.value().get(), request, parts.resource.c_str()));  // frees the request
  if (!answered(response)) return printer_failure(http.value().get(), uri);
  return texts_of(response.get(), "document-format-supported");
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
  if (!answered(response)) return printer_failure(http_.get(), printer_uri_);
  if (ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER)) job_id_ = ippGetInteger(id, 0);
  return print_ok();
}

}  // namespace vorpin::cups
