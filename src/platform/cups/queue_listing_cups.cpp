// The scheduler's queues with their facts on libcups.
#include "platform/cups/queue_listing_cups.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/ascii.h"
#include "base/unicode_text.h"
#include "platform/cups/dest_list.h"

namespace vorpin {

namespace {

using namespace std::string_view_literals;

// The attributes the facts are made of.
constexpr std::array kFactAttributes = {
    "printer-name", "printer-make-and-model", "device-uri", "printer-state", "printer-state-reasons",
    "printer-is-shared", "printer-type",
};
constexpr std::array kAllAttributes = {"all"};

// Schemes of device URIs that reach the printer over the network.
constexpr std::array kNetworkSchemes = {
    "socket"sv, "ipp"sv, "ipps"sv, "http"sv, "https"sv, "lpd"sv, "smb"sv, "dnssd"sv,
};

// --- Queue attributes ----------------------------------------------------------------

// The attributes of one queue in a CUPS-Get-Printers reply.
struct QueueAttributes {
  ipp_attribute_t* name = nullptr;
  ipp_attribute_t* make_and_model = nullptr;
  ipp_attribute_t* device_uri = nullptr;
  ipp_attribute_t* state = nullptr;
  ipp_attribute_t* state_reasons = nullptr;
  ipp_attribute_t* is_shared = nullptr;
  ipp_attribute_t* type = nullptr;
};

// Each printer group of the reply, in the scheduler's order.
std::vector<QueueAttributes> queues_of(ipp_t* response) {
  std::vector<QueueAttributes> queues;
  bool in_printer = false;
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (ippGetGroupTag(a) != IPP_TAG_PRINTER || name == nullptr) {
      in_printer = false;  // a separator or another group ends the queue
      continue;
    }
    if (!in_printer) queues.emplace_back();
    in_printer = true;
    QueueAttributes& q = queues.back();
    const std::string_view n(name);
    if (n == "printer-name") q.name = a;
    else if (n == "printer-make-and-model") q.make_and_model = a;
    else if (n == "device-uri") q.device_uri = a;
    else if (n == "printer-state") q.state = a;
    else if (n == "printer-state-reasons") q.state_reasons = a;
    else if (n == "printer-is-shared") q.is_shared = a;
    else if (n == "printer-type") q.type = a;
  }
  return queues;
}

bool is_text_tag(ipp_tag_t tag) {
  switch (tag) {
    case IPP_TAG_TEXT:
    case IPP_TAG_NAME:
    case IPP_TAG_TEXTLANG:
    case IPP_TAG_NAMELANG:
    case IPP_TAG_KEYWORD:
    case IPP_TAG_URI:
    case IPP_TAG_URISCHEME:
    case IPP_TAG_CHARSET:
    case IPP_TAG_LANGUAGE:
    case IPP_TAG_MIMETYPE:
      return true;
    default:
      return false;
  }
}

// An attribute's first value by its IPP type: none when absent or of a
// type no fact takes.
std::optional<FoundValue> value_of(ipp_attribute_t* attr) {
  if (attr == nullptr || ippGetCount(attr) < 1) return std::nullopt;
  const ipp_tag_t tag = ippGetValueTag(attr);
  if (is_text_tag(tag)) {
    const char* text = ippGetString(attr, 0, nullptr);
    if (text == nullptr) return std::nullopt;
    return FoundValue(utf8_lossy(text));
  }
  if (tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM) return FoundValue(int64_t{ippGetInteger(attr, 0)});
  if (tag == IPP_TAG_BOOLEAN) return FoundValue(ippGetBoolean(attr, 0) != 0);
  return std::nullopt;
}

// One fact of type T from its attribute: none when absent; none and the
// refusal, unless one stands already, when of another fact's type.
template <class T>
std::optional<T> read_fact(QueueFact fact, ipp_attribute_t* attr, std::optional<QueueFailure>& refusal) {
  std::optional<FoundValue> v = value_of(attr);
  if (!v) return std::nullopt;
  if (auto* wanted = std::get_if<T>(&*v)) return std::move(*wanted);
  if (!refusal) refusal = QueueFailure::wrong_type(fact, std::move(*v));
  return std::nullopt;
}

// Network: a remote queue or a network device URI; none when the
// scheduler gave neither the type nor the URI.
std::optional<bool> network_of(const QueueAttributes& q) {
  const std::optional<FoundValue> type = value_of(q.type);
  const std::optional<FoundValue> uri = value_of(q.device_uri);
  const auto* bits = type ? std::get_if<int64_t>(&*type) : nullptr;
  const auto* text = uri ? std::get_if<std::string>(&*uri) : nullptr;
  if (bits == nullptr && text == nullptr) return std::nullopt;
  return (bits != nullptr && (*bits & CUPS_PRINTER_REMOTE) != 0) || (text && is_network_uri(*text));
}

// The state reasons as texts.
std::vector<std::string> reasons_of(const QueueAttributes& q) {
  std::vector<std::string> reasons;
  for (int i = 0; q.state_reasons && i < ippGetCount(q.state_reasons); ++i) {
    if (const char* r = ippGetString(q.state_reasons, i, nullptr)) reasons.emplace_back(r);
  }
  return reasons;
}

// One queue's facts, in the order they are checked; the first refusal
// stands.
QueueFacts facts_of(const QueueAttributes& q, const std::optional<std::string>& default_name,
                    std::optional<QueueFailure>& refusal) {
  QueueFacts f;
  f.name = read_fact<std::string>(QueueFact::kName, q.name, refusal);
  f.driver_name = read_fact<std::string>(QueueFact::kDriverName, q.make_and_model, refusal);
  f.port = read_fact<std::string>(QueueFact::kPort, q.device_uri, refusal);
  if (f.port) f.port = device_uri_without_credentials(*f.port);
  f.is_default = f.name.has_value() && default_name.has_value() && *f.name == *default_name;
  if (auto state = read_fact<int64_t>(QueueFact::kStatus, q.state, refusal)) {
    f.status = queue_status(static_cast<int>(*state), reasons_of(q));
  }
  f.shared = read_fact<bool>(QueueFact::kShared, q.is_shared, refusal);
  f.network = network_of(q);
  return f;
}

// The user's default destination (LPDEST or PRINTER, the user's lpoptions,
// else the scheduler's default); none when there is none.
std::optional<std::string> user_default(http_t* http) {
  cups::DestPtr dest(cups::read_user_default(http));
  if (!dest || dest->name == nullptr) return std::nullopt;
  return std::string(dest->name);
}

// --- The connection ---------------------------------------------------------------------

class CupsQueueConnection final : public QueueConnection {
 public:
  explicit CupsQueueConnection(cups::HttpPtr http) : http_(std::move(http)) {}

  // One CUPS-Get-Printers request.
  Outcome<std::vector<QueueFacts>, QueueFailure> list_queues(QueueRequest asked) override {
    const std::span<const char* const> attrs = asked == QueueRequest::kFacts
                                                   ? std::span<const char* const>(kFactAttributes)
                                                   : std::span<const char* const>(kAllAttributes);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(attrs.size()), nullptr, attrs.data());
    cups::IppPtr response(cupsDoRequest(http_.get(), request, "/"));  // frees the request
    if (auto bound = cups::gave_up_after(http_.get())) return QueueFailure::no_answer(cups::scheduler_silent_cause(*bound));
    if (!response) return QueueFailure::unreachable(cups::scheduler_lost_cause(http_.get()));
    const ipp_status_t status = ippGetStatusCode(response.get());
    // A scheduler without queues answers "not found".
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return std::vector<QueueFacts>{};
    if (cups::failed_status(status)) return QueueFailure::refused();
    return queue_facts_of(response.get(), user_default(http_.get()));
  }

 private:
  cups::HttpPtr http_;
};

}  // namespace

Outcome<std::unique_ptr<QueueConnection>, QueueFailure> CupsQueueListing::connect() {
  std::string why;
  cups::HttpPtr http = cups::connect_bounded(timeout_, &why);
  if (!http) return QueueFailure::unreachable(why);
  return std::unique_ptr<QueueConnection>(new CupsQueueConnection(std::move(http)));
}

// One refused queue fails them all.
Outcome<std::vector<QueueFacts>, QueueFailure> queue_facts_of(ipp_t* response,
                                                                     const std::optional<std::string>& default_name) {
  std::vector<QueueFacts> queues;
  for (const QueueAttributes& q : queues_of(response)) {
    std::optional<QueueFailure> refusal;
    queues.push_back(facts_of(q, default_name, refusal));
    if (refusal) return std::move(*refusal);
  }
  return queues;
}

// The authority runs from "//" to the first "/", "?" or "#"; its user
// information ends at its last "@".
std::string device_uri_without_credentials(std::string_view uri) {
  const size_t scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos) return std::string(uri);
  const size_t authority = scheme_end + 3;
  const size_t authority_end = std::min(uri.find_first_of("/?#", authority), uri.size());
  const size_t at = uri.substr(authority, authority_end - authority).rfind('@');
  if (at == std::string_view::npos) return std::string(uri);
  std::string clean(uri.substr(0, authority));
  clean += uri.substr(authority + at + 1);
  return clean;
}

// Offline wins over the state.
QueueStatus queue_status(int printer_state, const std::vector<std::string>& reasons) {
  for (const std::string& reason : reasons) {
    if (reason == "offline" || reason.starts_with("offline-")) return QueueStatus::kOffline;
  }
  switch (printer_state) {
    case IPP_PSTATE_IDLE:
      return QueueStatus::kIdle;
    case IPP_PSTATE_PROCESSING:
      return QueueStatus::kPrinting;
    case IPP_PSTATE_STOPPED:
      return QueueStatus::kStopped;
    default:
      return QueueStatus::kUnknown;
  }
}

// The scheme before the first ":", compared without case.
bool is_network_uri(std::string_view uri) {
  const size_t colon = uri.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = uri.substr(0, colon);
  return std::any_of(kNetworkSchemes.begin(), kNetworkSchemes.end(),
                     [&](std::string_view s) { return equals_ascii_nocase(s, scheme); });
}

}  // namespace vorpin
