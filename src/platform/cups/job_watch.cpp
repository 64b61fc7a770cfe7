// Watching a print's jobs to their end.
#include "platform/cups/job_watch.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "base/ascii.h"
#include "platform/cups/cups_connect.h"

namespace vorpin::cups {

namespace {

// How often a watched job is asked for its state.
constexpr std::chrono::milliseconds kWatchInterval{200};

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

// The queue's state as a job waiting in it sees it: paused (cupsdisable),
// stopped with the scheduler's reason, or neither with the printer's
// message.
JobWait stopped_queue_wait(http_t* http, const std::string& printer_uri) {
  static const char* const kAttributes[] = {"printer-state", "printer-state-reasons", "printer-state-message"};
  // Get-Printer-Attributes: printer-uri and requesting-user-name;
  // requested-attributes names those read here.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  IppPtr response(cupsDoRequest(http, request, "/"));  // frees the request
  if (!answered(response)) return {};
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
      // Get-Job-Attributes: printer-uri with job-id, and requesting-user-name;
      // requested-attributes names those read here.
      ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
      ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_ids[next]);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
      ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
      IppPtr response(cupsDoRequest(http, request, resource.c_str()));  // frees the request
      // A job that can no longer be asked was taken: the spooler has it.
      if (!answered(response)) return JobWait{};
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
