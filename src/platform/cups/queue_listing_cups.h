// The scheduler's queues with their facts on libcups: a connection is a
// bounded connection to the scheduler; a listing is one CUPS-Get-Printers
// request, one record per queue:
//   name         printer-name
//   driver_name  printer-make-and-model
//   port         device-uri, without any user or password
//   is_default   whether it is the user's default destination
//   status       printer-state, offline when a state reason says so
//   shared       printer-is-shared
//   network      a remote queue, or a device URI of a network scheme
// A request for the facts asks for these attributes alone; one for all
// attributes asks for "all".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cups/cups_connect.h"
#include "platform/queue_listing.h"

namespace vorpin {

class CupsQueueListing final : public QueueListing {
 public:
  explicit CupsQueueListing(std::chrono::milliseconds timeout = cups::kListingTimeout) : timeout_(timeout) {}

  Outcome<std::unique_ptr<QueueConnection>, QueueFailure> connect() override;

 private:
  std::chrono::milliseconds timeout_;
};

// The queues of a CUPS-Get-Printers reply in its order; `default_name` is
// the user's default destination. A text fact takes an attribute of a text
// type, `shared` a boolean and `status` an integer; an attribute of
// another of those types fails the listing, one of any other type is left
// out.
Outcome<std::vector<QueueFacts>, QueueFailure> queue_facts_of(ipp_t* response,
                                                                     const std::optional<std::string>& default_name);

// The device URI with the user information of its authority removed:
// "smb://alice:secret@host/share" becomes "smb://host/share".
std::string device_uri_without_credentials(std::string_view uri);

// The status of a scheduler state (3, 4 or 5) and its state reasons.
QueueStatus queue_status(int printer_state, const std::vector<std::string>& reasons);

// Whether a device URI's scheme reaches the printer over the network.
bool is_network_uri(std::string_view uri);

}  // namespace vorpin
