// The printer query layer on the CUPS scheduler.
#include "platform/cups/ipp_printer_query.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <span>

#include "base/ascii.h"
#include "base/unicode_text.h"

namespace vorpin {

namespace {

using namespace std::string_view_literals;

// The classes this layer serves and their properties, in class order.
constexpr std::array kPrinterProperties = {
    "Name"sv, "DriverName"sv, "PortName"sv, "Default"sv, "PrinterStatus"sv, "Shared"sv, "Local"sv, "Network"sv,
};
constexpr std::array kClassProperties = {"__CLASS"sv, "Name"sv};

// The classes of the class listing.
constexpr std::array kServedClasses = {kPrinterClass};

// Schemes of device URIs that reach the printer over the network.
constexpr std::array kNetworkSchemes = {
    "socket"sv, "ipp"sv, "ipps"sv, "http"sv, "https"sv, "lpd"sv, "smb"sv, "dnssd"sv,
};

Error failure(uint32_t code) { return Error{query_failure_text(code)}; }

// The class's canonical property names the query selects, in class order;
// none when it names a property the class lacks.
std::optional<std::vector<std::string_view>> selected_properties(const QueryRequest& request,
                                                                 std::span<const std::string_view> class_properties) {
  std::vector<std::string_view> chosen;
  for (const std::string& p : request.properties) {
    if (std::none_of(class_properties.begin(), class_properties.end(),
                     [&](std::string_view known) { return equals_ascii_nocase(known, p); })) {
      return std::nullopt;
    }
  }
  for (std::string_view known : class_properties) {
    if (request.properties.empty() || std::any_of(request.properties.begin(), request.properties.end(),
                                  [&](const std::string& p) { return equals_ascii_nocase(known, p); })) {
      chosen.push_back(known);
    }
  }
  return chosen;
}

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

// An attribute's first value as the layer's value, by its IPP type; null
// when absent or of a type the layer does not carry.
QueryValue value_of(ipp_attribute_t* attr) {
  if (attr == nullptr || ippGetCount(attr) < 1) return std::monostate{};
  const ipp_tag_t tag = ippGetValueTag(attr);
  if (is_text_tag(tag)) {
    const char* text = ippGetString(attr, 0, nullptr);
    return text ? QueryValue(utf8_lossy(text)) : QueryValue(std::monostate{});
  }
  if (tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM) return int64_t{ippGetInteger(attr, 0)};
  if (tag == IPP_TAG_BOOLEAN) return ippGetBoolean(attr, 0) != 0;
  return std::monostate{};
}

// The text of a text attribute; none otherwise.
std::optional<std::string> text_of(ipp_attribute_t* attr) {
  QueryValue v = value_of(attr);
  if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
  return std::nullopt;
}

// Network: a remote queue or a network device URI; none when the
// scheduler gave neither the type nor the URI.
std::optional<bool> network_of(const QueueAttributes& q) {
  const QueryValue type = value_of(q.type);
  const std::optional<std::string> uri = text_of(q.device_uri);
  const auto* bits = std::get_if<int64_t>(&type);
  if (bits == nullptr && !uri) return std::nullopt;
  return (bits != nullptr && (*bits & CUPS_PRINTER_REMOTE) != 0) || (uri && is_network_uri(*uri));
}

// PrinterStatus: the mapped state, or the attribute's value as it came
// when it is not an integer (the reader then refuses it).
QueryValue status_of(const QueueAttributes& q) {
  if (q.state == nullptr) return std::monostate{};
  const QueryValue state = value_of(q.state);
  const auto* code = std::get_if<int64_t>(&state);
  if (code == nullptr) return state;
  std::vector<std::string> reasons;
  for (int i = 0; q.state_reasons && i < ippGetCount(q.state_reasons); ++i) {
    if (const char* r = ippGetString(q.state_reasons, i, nullptr)) reasons.emplace_back(r);
  }
  return int64_t{printer_status_code(static_cast<int>(*code), reasons)};
}

// One Win32_Printer object with the chosen properties.
QueryObject printer_object(const QueueAttributes& q, std::span<const std::string_view> properties,
                         const std::optional<std::string>& default_name) {
  QueryObject object;
  for (std::string_view p : properties) {
    QueryValue v;
    if (p == "Name") {
      v = value_of(q.name);
    } else if (p == "DriverName") {
      v = value_of(q.make_and_model);
    } else if (p == "PortName") {
      v = value_of(q.device_uri);
      if (auto* uri = std::get_if<std::string>(&v)) *uri = device_uri_without_credentials(*uri);
    } else if (p == "Default") {
      const std::optional<std::string> name = text_of(q.name);
      v = name.has_value() && default_name.has_value() && *name == *default_name;
    } else if (p == "PrinterStatus") {
      v = status_of(q);
    } else if (p == "Shared") {
      v = value_of(q.is_shared);
    } else if (p == "Network" || p == "Local") {
      if (std::optional<bool> network = network_of(q)) v = (p == "Network") == *network;
    }
    object.properties.push_back({std::string(p), std::move(v)});
  }
  return object;
}

// The scheduler attributes the chosen properties are made of.
std::vector<const char*> attributes_for(std::span<const std::string_view> properties, bool all) {
  if (all) return {"all"};
  std::vector<const char*> attrs = {"printer-name"};
  auto add = [&](const char* a) {
    if (std::none_of(attrs.begin(), attrs.end(), [&](const char* have) { return std::string_view(have) == a; })) {
      attrs.push_back(a);
    }
  };
  for (std::string_view p : properties) {
    if (p == "DriverName") add("printer-make-and-model");
    if (p == "PortName") add("device-uri");
    if (p == "PrinterStatus") {
      add("printer-state");
      add("printer-state-reasons");
    }
    if (p == "Shared") add("printer-is-shared");
    if (p == "Network" || p == "Local") {
      add("printer-type");
      add("device-uri");
    }
  }
  return attrs;
}

// The user's default destination (LPDEST or PRINTER, the user's lpoptions,
// else the scheduler's default); none when there is none.
std::optional<std::string> user_default(http_t* http) {
  cups::DestPtr dest;
  {
    std::lock_guard lock(cups::lpoptions_mutex());
    dest.reset(cupsGetNamedDest(http, nullptr, nullptr));
  }
  if (!dest || dest->name == nullptr) return std::nullopt;
  return std::string(dest->name);
}

// --- Result sets and the connection ------------------------------------------------------

// Objects read in full by the query, handed out in order.
class ListResultSet final : public QueryResults {
 public:
  explicit ListResultSet(std::vector<QueryObject> objects) : objects_(std::move(objects)) {}

  Result<std::optional<QueryObject>> next() override {
    if (next_ >= objects_.size()) return std::optional<QueryObject>{};
    return std::optional<QueryObject>(std::move(objects_[next_++]));
  }

 private:
  std::vector<QueryObject> objects_;
  size_t next_ = 0;
};

class IppQueryConnection final : public PrinterQueryConnection {
 public:
  explicit IppQueryConnection(cups::HttpPtr http) : http_(std::move(http)) {}

  Result<std::unique_ptr<QueryResults>> query(const QueryRequest& request) override {
    if (equals_ascii_nocase(request.class_name, kPrinterClass)) return query_printers(request);
    if (equals_ascii_nocase(request.class_name, kMetaClass)) return query_classes(request);
    return failure(query_code::kInvalidClass);
  }

 private:
  // One CUPS-Get-Printers request for the chosen properties.
  Result<std::unique_ptr<QueryResults>> query_printers(const QueryRequest& asked) {
    const auto properties = selected_properties(asked, kPrinterProperties);
    if (!properties) return failure(query_code::kInvalidQuery);
    const std::vector<const char*> attrs = attributes_for(*properties, asked.properties.empty());

    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(attrs.size()), nullptr, attrs.data());
    cups::IppPtr response(cupsDoRequest(http_.get(), request, "/"));  // frees the request
    if (!response) return Error{cups::unreachable_cause(cupsLastErrorString())};
    const ipp_status_t status = ippGetStatusCode(response.get());
    // A scheduler without queues answers "not found".
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return std::unique_ptr<QueryResults>(new ListResultSet({}));
    if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE) return failure(query_code::kFailed);

    const bool wants_default = std::find(properties->begin(), properties->end(), "Default"sv) != properties->end();
    const std::optional<std::string> default_name = wants_default ? user_default(http_.get()) : std::nullopt;
    std::vector<QueryObject> objects;
    for (const QueueAttributes& q : queues_of(response.get())) {
      objects.push_back(printer_object(q, *properties, default_name));
    }
    return std::unique_ptr<QueryResults>(new ListResultSet(std::move(objects)));
  }

  // The classes this layer serves, each named by __CLASS and Name.
  Result<std::unique_ptr<QueryResults>> query_classes(const QueryRequest& request) {
    const auto properties = selected_properties(request, kClassProperties);
    if (!properties) return failure(query_code::kInvalidQuery);
    std::vector<QueryObject> objects;
    for (std::string_view served : kServedClasses) {
      QueryObject object;
      for (std::string_view p : *properties) object.properties.push_back({std::string(p), std::string(served)});
      objects.push_back(std::move(object));
    }
    return std::unique_ptr<QueryResults>(new ListResultSet(std::move(objects)));
  }

  cups::HttpPtr http_;
};

// "root\cimv2" or "ROOT/CIMV2" and the like.
bool is_cimv2(std::string_view path) {
  std::string normal(path);
  std::replace(normal.begin(), normal.end(), '/', '\\');
  return equals_ascii_nocase(normal, kCimv2Namespace);
}

}  // namespace

// libcups needs no set-up of the calling thread: its state is per thread
// already, and the scheduler settings are read when connecting.
Status IppPrinterQuery::initialize() { return ok_status(); }

// Nothing to join, as above.
Status IppPrinterQuery::prepare_thread() { return ok_status(); }

// Only ROOT\CIMV2 is served; connecting reaches the scheduler.
Result<std::unique_ptr<PrinterQueryConnection>> IppPrinterQuery::connect(std::string_view namespace_path) {
  if (!is_cimv2(namespace_path)) return failure(query_code::kInvalidNamespace);
  std::string why;
  cups::HttpPtr http = cups::connect_bounded(timeout_, &why);
  if (!http) return Error{why};
  return std::unique_ptr<PrinterQueryConnection>(new IppQueryConnection(std::move(http)));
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

// Offline wins over the state; stopped is "Stopped Printing".
uint32_t printer_status_code(int printer_state, const std::vector<std::string>& reasons) {
  for (const std::string& reason : reasons) {
    if (reason == "offline" || reason.starts_with("offline-")) return 7;
  }
  switch (printer_state) {
    case IPP_PSTATE_IDLE:
      return 3;
    case IPP_PSTATE_PROCESSING:
      return 4;
    case IPP_PSTATE_STOPPED:
      return 6;
    default:
      return 2;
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
