// A job's document streamed in one Print-Job request, to the scheduler or
// to a printer's own service; and handing a whole document to a queue so,
// one request a copy, on the queue's connection. A job exists only once its
// whole document is in, so a hand-over cut short leaves no empty job. The scheduler may restart
// meanwhile: a lost connection is made again within the bound, and the copy
// whose answer was lost is looked for among the queue's jobs before it is
// sent again, so no copy the scheduler took is sent twice.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cups/cups_client.h"

namespace vorpin::cups {

// A Print-Job request for the printer or queue at `uri`, as the current
// user: the job's name, its document's format and the job's options.
IppPtr print_job_request(const std::string& uri, const std::string& title, const char* format,
                         const OptionList& options);

// Sends `request` with its whole document on `http` (of known length, so
// a peer that does not answer "100 Continue" needs not) and reads the
// answer; null when none came, cupsLastError() then telling why.
IppPtr send_with_document(http_t* http, ipp_t* request, const char* resource, std::span<const char> document);

// The copies the scheduler took, and why the rest were not.
struct HandedJobs {
  std::vector<int> job_ids;              // one a copy taken, in order
  std::optional<PrintFailure> failure;   // the cause names how many copies are in the queue when some are
};

// Hands `copies` jobs of `document` to the queue of `dest`, `http` being the
// queue's connection, which is replaced when it was lost; `timeout` bounds
// the hand-over's waits and the time the scheduler has to come back.
HandedJobs hand_jobs(HttpPtr& http, const cups_dest_t& dest, const std::string& title, const char* format,
                     const OptionList& options, std::span<const char> document, int copies,
                     std::chrono::milliseconds timeout);

}  // namespace vorpin::cups
