// Printer discovery and the printer commands on the private scheduler: the
// real program (vorpin-invoke) and the CUPS-backed layers, with the
// harness's raw queue (no driver) and label-driver queue (203 dpi).
#include <gtest/gtest.h>

#include "cups_test_support.h"
#include "platform/cups/queue_listing_cups.h"
#include "platform/cups/queue_names_cups.h"
#include "process_run.h"

namespace vorpin {
namespace {

using testing::ProgramRun;

// A queue of the test's own, removed again at the end.
class TempQueue {
 public:
  TempQueue(std::string name, const std::string& device_uri) : name_(std::move(name)) {
    const auto r = testing::run_program({"lpadmin", "-p", name_, "-E", "-v", device_uri});
    ok_ = r.exit_code == 0;
  }
  ~TempQueue() { (void)testing::run_program({"lpadmin", "-x", name_}); }
  TempQueue(const TempQueue&) = delete;
  TempQueue& operator=(const TempQueue&) = delete;
  bool ok() const { return ok_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  bool ok_ = false;
};

class PrintersOnCups : public testing::CupsHarnessTest {
 protected:
  ProgramRun invoke(const std::string& command, const std::string& args = "{}") {
    return testing::run_program({VORPIN_INVOKE, command, args});
  }

  // The records by name, members in the order written.
  std::map<std::string, nlohmann::ordered_json> details() {
    const ProgramRun run = invoke("get_printer_details_command");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::map<std::string, nlohmann::ordered_json> by_name;
    for (const auto& record : nlohmann::ordered_json::parse(run.out)) {
      by_name[record["name"].get<std::string>()] = record;
    }
    return by_name;
  }
};

std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST_F(PrintersOnCups, ListPrintersListsBothQueues) {
  const ProgramRun run = invoke("list_printers");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const auto names = json::parse(run.out).get<std::vector<std::string>>();
  EXPECT_NE(std::find(names.begin(), names.end(), raw_queue()), names.end()) << run.out;
  EXPECT_NE(std::find(names.begin(), names.end(), label_queue()), names.end()) << run.out;

  // The plain name listing knows the same queues, in the same order.
  CupsQueueNameListing plain;
  auto listed = plain.list_queue_names();
  ASSERT_TRUE(listed) << static_cast<int>(listed.failure().kind);
  EXPECT_EQ(listed.value(), names);
}

TEST_F(PrintersOnCups, ResolutionOfTheQueues) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {label_queue(), "203"},
      {"  " + label_queue() + "\t", "203"},
      {raw_queue(), "null"},  // no driver, no resolution
      {"vorpin-no-such-queue", "null"},
      {"", "null"},
      {"   ", "null"},
  };
  for (const auto& [name, reply] : cases) {
    const ProgramRun run = invoke("get_printer_dpi", json{{"printerName", name}}.dump());
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_EQ(run.out, reply + "\n") << "[" << name << "]";
  }
}

TEST_F(PrintersOnCups, DetailsOfTheQueues) {
  TempQueue credentials("vorpin-credentials", "socket://alice:s3cret@127.0.0.1:9");
  ASSERT_TRUE(credentials.ok());
  auto records = details();
  const std::vector<std::string> members = {"name",       "driver_name", "port_name", "printer_type", "is_default",
                                            "status",     "shared",      "local",     "network"};
  for (const auto& [name, record] : records) EXPECT_EQ(keys_of(record), members) << name;

  ASSERT_TRUE(records.count(credentials.name()));
  const auto& cred = records[credentials.name()];
  EXPECT_EQ(cred["port_name"], "socket://127.0.0.1:9");
  for (const auto& [name, record] : records) {
    const std::string text = record.dump();
    EXPECT_EQ(text.find("alice"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  }

  ASSERT_TRUE(records.count(label_queue()));
  const auto& label = records[label_queue()];
  EXPECT_EQ(label["driver_name"], "Zebra ZPL Label Printer");
  EXPECT_EQ(label["printer_type"], "receipt");  // "zebra" is a receipt keyword first
  EXPECT_EQ(label["status"], "Idle");
  EXPECT_EQ(label["network"], true);  // socket://
  EXPECT_EQ(label["local"], false);
  EXPECT_TRUE(label["shared"].is_boolean());
  EXPECT_TRUE(label["port_name"].get<std::string>().starts_with("socket://127.0.0.1:"));

  ASSERT_TRUE(records.count(raw_queue()));
  const auto& raw = records[raw_queue()];
  EXPECT_EQ(raw["driver_name"], "Local Raw Printer");
  EXPECT_TRUE(raw["printer_type"].is_null());
  // No default of the user's own: the scheduler's default.
  EXPECT_EQ(raw["is_default"], true);
  EXPECT_EQ(label["is_default"], false);
}

// The user's default (lpoptions) wins over the scheduler's; a stopped queue
// is "Stopped Printing".
TEST_F(PrintersOnCups, UserDefaultAndStoppedQueue) {
  TempQueue stopped("vorpin-stopped", "socket://127.0.0.1:9");
  ASSERT_TRUE(stopped.ok());
  ASSERT_EQ(testing::run_program({"cupsdisable", stopped.name()}).exit_code, 0);
  ASSERT_EQ(testing::run_program({"lpoptions", "-d", label_queue()}).exit_code, 0);
  auto records = details();
  EXPECT_EQ(records[label_queue()]["is_default"], true);
  EXPECT_EQ(records[raw_queue()]["is_default"], false);
  EXPECT_EQ(records[stopped.name()]["status"], "Stopped Printing");
}

TEST_F(PrintersOnCups, FilterByKind) {
  const ProgramRun all = invoke("list_printers");
  const ProgramRun labels = invoke("filter_printers", R"({"printerType":"LABEL"})");
  ASSERT_EQ(labels.exit_code, 0) << labels.out;
  std::vector<std::string> expected;
  for (const auto& n : json::parse(all.out).get<std::vector<std::string>>()) {
    if (n.find("label") != std::string::npos) expected.push_back(n);
  }
  EXPECT_EQ(json::parse(labels.out).get<std::vector<std::string>>(), expected);
  EXPECT_EQ(invoke("filter_printers", R"({"printerType":"usb"})").out, "[]\n");
}

TEST_F(PrintersOnCups, ClassListing) {
  const ProgramRun run = invoke("debug_wmi");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "Debug: listing the print scheduler's printer classes...\n"
            "Found printing-related CUPS class: Printer\n"
            "null\n");
}

// The listing of the facts and the listing of every attribute give the
// same queues, on one connection.
TEST_F(PrintersOnCups, BothListingsOfTheLayer) {
  CupsQueueListing queues;
  auto connection = queues.connect();
  ASSERT_TRUE(connection) << connection.failure().cause;
  auto facts = connection.value()->list_queues(QueueRequest::kFacts);
  auto all = connection.value()->list_queues(QueueRequest::kAllAttributes);
  ASSERT_TRUE(facts) << static_cast<int>(facts.failure().kind);
  ASSERT_TRUE(all) << static_cast<int>(all.failure().kind);
  ASSERT_EQ(facts.value().size(), all.value().size());
  ASSERT_FALSE(facts.value().empty());
  for (size_t i = 0; i < facts.value().size(); ++i) {
    const QueueFacts& a = facts.value()[i];
    const QueueFacts& b = all.value()[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.driver_name, b.driver_name);
    EXPECT_EQ(a.port, b.port);
    EXPECT_EQ(a.is_default, b.is_default);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.shared, b.shared);
    EXPECT_EQ(a.network, b.network);
  }
}

}  // namespace
}  // namespace vorpin
