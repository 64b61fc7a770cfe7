// Recording, fault-injecting stand-ins for the layers printer discovery
// reads: the WMI-style query layer and the spooler's printer listing (the
// queues of get_printer_dpi are in fake_queue_resolutions.h). They reach
// what the scheduler cannot produce on demand: names with spaces or any
// Unicode, unreadable rows, a narrow query failing alone, failing
// enumerations, a second listing call failing.
//
// Every call is recorded by the name of the call it stands for, so tests
// can check that each connection and result set is released on every way
// out.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer_enum.h"
#include "platform/printer_query.h"

namespace vorpin::testing {

// A thread-safe list of the calls made.
class CallLog {
 public:
  void add(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// A result object from name and value pairs.
inline QueryObject query_object(std::initializer_list<std::pair<const char*, QueryValue>> properties) {
  QueryObject o;
  for (const auto& [name, value] : properties) o.properties.push_back({name, value});
  return o;
}

// A Win32_Printer object with the narrow query's eight properties.
struct PrinterRowValues {
  QueryValue name = std::monostate{};
  QueryValue driver = std::monostate{};
  QueryValue port = std::monostate{};
  QueryValue is_default = std::monostate{};
  QueryValue status = std::monostate{};
  QueryValue shared = std::monostate{};
  QueryValue local = std::monostate{};
  QueryValue network = std::monostate{};
};
inline QueryObject printer_object(const PrinterRowValues& r) {
  return query_object({{"Name", r.name},
                     {"DriverName", r.driver},
                     {"PortName", r.port},
                     {"Default", r.is_default},
                     {"PrinterStatus", r.status},
                     {"Shared", r.shared},
                     {"Local", r.local},
                     {"Network", r.network}});
}
inline QueryObject named_printer(const std::string& name) { return printer_object({.name = name}); }

class FakePrinterQuery final : public PrinterQuery {
 public:
  // What one query answers: a failure of the query itself, or its items in
  // order, an Error item failing the enumeration at that point.
  struct Answer {
    std::optional<std::string> failure;
    std::vector<Result<QueryObject>> items;
  };

  // --- Script ---
  std::optional<std::string> initialize_failure;
  std::optional<std::string> join_failure;
  std::optional<std::string> connect_failure;
  std::map<std::string, Answer> answers;  // by the request's text (text_of); any other query fails

  static constexpr const char* kNarrow =
      "SELECT Name, DriverName, PortName, Default, PrinterStatus, Shared, Local, Network FROM Win32_Printer";
  static constexpr const char* kWide = "SELECT * FROM Win32_Printer";
  static constexpr const char* kClasses = "SELECT * FROM meta_class";
  static constexpr const char* kUnscripted = "HRESULT Call failed with: 0x80041017";

  // A request as "SELECT a, b FROM class", "*" for every property.
  static std::string text_of(const QueryRequest& r) {
    std::string list;
    for (const std::string& p : r.properties) list += (list.empty() ? "" : ", ") + p;
    return "SELECT " + (list.empty() ? std::string("*") : list) + " FROM " + r.class_name;
  }

  // The narrow query answers these objects.
  void printers(std::vector<QueryObject> objects) {
    Answer a;
    for (auto& o : objects) a.items.emplace_back(std::move(o));
    answers[kNarrow] = std::move(a);
  }
  // The narrow query answers these names.
  void printer_names(const std::vector<std::string>& names) {
    std::vector<QueryObject> objects;
    for (const auto& n : names) objects.push_back(named_printer(n));
    printers(std::move(objects));
  }

  // --- Record ---
  std::vector<std::string> calls() const { return log_.calls(); }

  Status initialize() override {
    log_.add("initialize");
    if (initialize_failure) return Error{*initialize_failure};
    return ok_status();
  }
  Status prepare_thread() override {
    log_.add("prepare_thread");
    if (join_failure) return Error{*join_failure};
    return ok_status();
  }
  Result<std::unique_ptr<PrinterQueryConnection>> connect(std::string_view namespace_path) override;

 private:
  friend class FakeQueryConnection;
  CallLog log_;
};

class FakeQueryResults final : public QueryResults {
 public:
  FakeQueryResults(CallLog& log, std::vector<Result<QueryObject>> items) : log_(log), items_(std::move(items)) {}
  ~FakeQueryResults() override { log_.add("release result set"); }

  Result<std::optional<QueryObject>> next() override {
    log_.add("next");
    if (next_ >= items_.size()) return std::optional<QueryObject>{};
    Result<QueryObject>& item = items_[next_++];
    if (!item) return Error{item.error()};
    return std::optional<QueryObject>(item.value());
  }

 private:
  CallLog& log_;
  std::vector<Result<QueryObject>> items_;
  size_t next_ = 0;
};

class FakeQueryConnection final : public PrinterQueryConnection {
 public:
  FakeQueryConnection(FakePrinterQuery& printer_query) : printer_query_(printer_query) {}
  ~FakeQueryConnection() override { printer_query_.log_.add("release connection"); }

  Result<std::unique_ptr<QueryResults>> query(const QueryRequest& request) override {
    const std::string text = FakePrinterQuery::text_of(request);
    printer_query_.log_.add("query " + text);
    auto it = printer_query_.answers.find(text);
    if (it == printer_query_.answers.end()) return Error{FakePrinterQuery::kUnscripted};
    if (it->second.failure) return Error{*it->second.failure};
    return std::unique_ptr<QueryResults>(new FakeQueryResults(printer_query_.log_, it->second.items));
  }

 private:
  FakePrinterQuery& printer_query_;
};

inline Result<std::unique_ptr<PrinterQueryConnection>> FakePrinterQuery::connect(std::string_view namespace_path) {
  log_.add("connect " + std::string(namespace_path));
  if (connect_failure) return Error{*connect_failure};
  return std::unique_ptr<PrinterQueryConnection>(new FakeQueryConnection(*this));
}

// The spooler's listing. By default the first call asks for room (122)
// when there are records and succeeds when there are none.
class FakePrinterEnumerator final : public PrinterEnumerator {
 public:
  // --- Script ---
  std::vector<SpoolerPrinterRecord> records;
  std::optional<uint32_t> first_failure;   // a code other than 122
  std::optional<uint32_t> needed_room;     // else the room of the names
  std::optional<uint32_t> second_failure;

  void names(const std::vector<std::string>& list) {
    records.clear();
    for (const auto& n : list) records.push_back({n});
  }

  // --- Record ---
  std::vector<std::string> calls() const { return log_.calls(); }

  bool size_listing(uint32_t& needed, uint32_t& error) override {
    log_.add("size_listing");
    if (first_failure) {
      error = *first_failure;
      return false;
    }
    if (records.empty() && !needed_room) return true;
    needed = needed_room ? *needed_room : room();
    error = printer_enum_error::kInsufficientBuffer;
    return false;
  }

  bool fill_listing(uint32_t given, std::vector<SpoolerPrinterRecord>& out, uint32_t& error) override {
    log_.add("fill_listing " + std::to_string(given));
    if (second_failure) {
      error = *second_failure;
      return false;
    }
    out = records;
    return true;
  }

 private:
  uint32_t room() const {
    uint32_t r = 0;
    for (const auto& rec : records) r += rec.name ? static_cast<uint32_t>(rec.name->size() + 1) : 0;
    return r;
  }
  CallLog log_;
};

}  // namespace vorpin::testing
