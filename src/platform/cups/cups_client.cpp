// The scheduler connection, destinations and the failures of requests.
#include "platform/cups/cups_client.h"

#include "platform/cups/cups_connect.h"
#include "platform/cups/dest_list.h"

namespace vorpin::cups {

CupsOptions::CupsOptions(const OptionList& options) {
  for (const auto& [name, value] : options) {
    count_ = cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
  }
}

namespace {

// What kind of failure a request's status is.
PrintFailureKind failure_kind(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return PrintFailureKind::kNoSuchQueue;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return PrintFailureKind::kDenied;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    // What libcups reports of a connection that ended under a request
    // ("Unable to read response", or the socket's error).
    case IPP_STATUS_ERROR_INTERNAL:
      return PrintFailureKind::kUnreachable;
    default:
      // A request that failed without a status of its own still fails.
      if (!failed_status(status)) return PrintFailureKind::kUnreachable;
      return PrintFailureKind::kRefused;
  }
}

}  // namespace

PrintFailure request_failure(http_t* http, ipp_status_t status) {
  if (auto bound = gave_up_after(http)) return {PrintFailureKind::kUnreachable, scheduler_silent_cause(*bound)};
  const PrintFailureKind kind = failure_kind(status);
  // A request that got no status of its own keeps the last one's words
  // (often "successful-ok"): its cause is the connection's.
  if (kind == PrintFailureKind::kUnreachable) return {kind, scheduler_lost_cause(http)};
  if (kind == PrintFailureKind::kNoSuchQueue) return {kind, kNoSuchQueue};
  const char* said = cupsLastErrorString();
  const std::string message = said && *said ? said : ippErrorString(status);
  return {kind, "the print scheduler answers: " + message, kind == PrintFailureKind::kRefused ? static_cast<int>(status) : 0};
}

PrintFailure last_request_failure(http_t* http) { return request_failure(http, cupsLastError()); }

PrintResult<HttpPtr> connect_scheduler(std::chrono::milliseconds timeout) {
  std::string why;
  HttpPtr http = connect_bounded(timeout, &why);
  if (!http) return PrintFailure{PrintFailureKind::kUnreachable, why};
  return http;
}

PrintResult<DestPtr> resolve_destination(http_t* http, std::string_view name) {
  const std::string wanted(name.substr(0, name.find('\0')));
  // An empty name would ask libcups for the default printer.
  if (wanted.empty()) return PrintFailure{PrintFailureKind::kNoSuchQueue, kNoSuchQueue};
  // The scheduler's list with the user's lpoptions merged in: unlike
  // cupsGetNamedDest, whose fallbacks wait on connections of their own,
  // every wait of cupsGetDests2 is on `http` and keeps its bound.
  const DestList dests = DestList::read(http);
  DestPtr dest;
  if (cups_dest_t* found = dests.find(wanted.c_str(), nullptr)) {
    cups_dest_t* copy = nullptr;
    if (cupsCopyDest(found, 0, &copy) == 1) dest.reset(copy);
  }
  if (!dest) {
    // No such queue, unless the scheduler could not be asked at all.
    if (dests.answered()) return PrintFailure{PrintFailureKind::kNoSuchQueue, kNoSuchQueue};
    return request_failure(http, dests.status());
  }
  return dest;
}

std::string printer_uri(const cups_dest_t& dest) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   dest.name);
  return uri;
}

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

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += (all.empty() ? "" : ", ") + t;
  return all;
}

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

}  // namespace vorpin::cups
