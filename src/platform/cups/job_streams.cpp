// A job's document in one Print-Job request; a whole document handed to a
// queue so, one request a copy.
#include "platform/cups/job_streams.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "platform/cups/cups_connect.h"

namespace vorpin::cups {

namespace {

// How often a scheduler that went away is tried again.
constexpr std::chrono::milliseconds kReconnectInterval{100};

// A new connection to the scheduler within `timeout`, tried again while it
// is coming back; null when it did not.
HttpPtr reconnect(std::chrono::milliseconds timeout) {
  const auto give_up_at = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (HttpPtr http = connect_bounded(timeout)) return http;
    if (std::chrono::steady_clock::now() + kReconnectInterval > give_up_at) return nullptr;
    std::this_thread::sleep_for(kReconnectInterval);
  }
}

int job_id_of(ipp_t* response) {
  ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
  return id ? ippGetInteger(id, 0) : 0;
}

// The job a Print-Job whose answer was lost made, if the scheduler took it:
// the user's first job of that name on the queue made since `sent_at` that
// is none of `known`; 0 for none.
int taken_job(http_t* http, const std::string& uri, const std::string& title, time_t sent_at,
              const std::vector<int>& known) {
  static const char* const kAttributes[] = {"job-id", "job-name", "time-at-creation"};
  // Get-Jobs: printer-uri and requesting-user-name; which-jobs, my-jobs
  // and requested-attributes narrow the answer to the user's jobs.
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  IppPtr response(cupsDoRequest(http, request, "/"));  // frees the request
  if (!answered(response)) return 0;
  const int after = known.empty() ? 0 : *std::max_element(known.begin(), known.end());
  int found = 0;
  int id = 0, created = 0;
  std::string name;
  // The jobs come as groups of job attributes, each ended by a separator.
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get());; attr = ippNextAttribute(response.get())) {
    if (!attr || !ippGetName(attr)) {
      if (id > after && name == title && created >= sent_at - 1 && (found == 0 || id < found)) found = id;
      id = created = 0;
      name.clear();
      if (!attr) break;
      continue;
    }
    const std::string_view attr_name = ippGetName(attr);
    if (attr_name == "job-id") id = ippGetInteger(attr, 0);
    if (attr_name == "time-at-creation") created = ippGetInteger(attr, 0);
    if (attr_name == "job-name") {
      const char* text = ippGetString(attr, 0, nullptr);
      name = text ? text : "";
    }
  }
  return found;
}

// The failure of a hand-over, saying how many copies are in the queue.
PrintFailure partly_handed(PrintFailure failure, size_t handed, int copies, const char* queue) {
  if (handed > 0) {
    failure.cause += " (" + std::to_string(handed) + " of " + std::to_string(copies) +
                     " copies are in the print queue '" + queue + "')";
  }
  return failure;
}

}  // namespace

IppPtr print_job_request(const std::string& uri, const std::string& title, const char* format,
                         const OptionList& options) {
  // Print-Job: printer-uri and requesting-user-name; job-name and the
  // document's format with the job's options.
  IppPtr request(ippNewRequest(IPP_OP_PRINT_JOB));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  // The format goes with the options: encoded without one, they name a
  // format of their own.
  OptionList all = options;
  all.emplace_back("document-format", format);
  const CupsOptions cups_options(all);
  cupsEncodeOptions2(request.get(), cups_options.count(), cups_options.get(), IPP_TAG_OPERATION);
  cupsEncodeOptions2(request.get(), cups_options.count(), cups_options.get(), IPP_TAG_JOB);
  return request;
}

IppPtr send_with_document(http_t* http, ipp_t* request, const char* resource, std::span<const char> document) {
  // The length libcups announces covers the request's attributes too.
  const size_t length = ippLength(request) + document.size();
  http_status_t status = cupsSendRequest(http, request, resource, length);
  if (status == HTTP_STATUS_CONTINUE && !document.empty()) {
    status = cupsWriteRequestData(http, document.data(), document.size());
  }
  return IppPtr(status == HTTP_STATUS_CONTINUE ? cupsGetResponse(http, resource) : nullptr);
}

HandedJobs hand_jobs(HttpPtr& http, const cups_dest_t& dest, const std::string& title, const char* format,
                     const OptionList& options, std::span<const char> document, int copies,
                     std::chrono::milliseconds timeout) {
  HandedJobs handed;
  const std::string uri = printer_uri(dest);
  restart_bound(http.get());
  int sent_again = 0;
  while (static_cast<int>(handed.job_ids.size()) < copies) {
    const time_t sent_at = std::time(nullptr);
    IppPtr request = print_job_request(uri, title, format, options);
    IppPtr response = send_with_document(http.get(), request.get(), "/", document);
    const ipp_status_t status = cupsLastError();
    if (response && !failed_status(status)) {
      handed.job_ids.push_back(job_id_of(response.get()));
      continue;
    }
    PrintFailure failure = request_failure(http.get(), status);
    // Refused, or a scheduler that does not answer: nothing more is sent.
    // A connection lost on the way is the scheduler going away: once it is
    // back, the copy is looked for before it is sent again.
    const bool lost = failure.kind == PrintFailureKind::kUnreachable && !gave_up_after(http.get());
    HttpPtr again = lost && sent_again < copies ? reconnect(timeout) : nullptr;
    if (!again) {
      handed.failure = partly_handed(std::move(failure), handed.job_ids.size(), copies, dest.name);
      return handed;
    }
    http = std::move(again);
    if (const int taken = taken_job(http.get(), uri, title, sent_at, handed.job_ids)) {
      handed.job_ids.push_back(taken);
    } else {
      ++sent_again;
    }
  }
  return handed;
}

}  // namespace vorpin::cups
