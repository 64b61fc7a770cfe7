// The CUPS-backed queue listings: how a reply's attributes become a
// queue's facts (replies built in memory, for attributes of types the
// private scheduler never sends), and the listings and print roads without
// a running scheduler: a socket nobody listens on, and one that accepts and
// never answers. The queues of a live scheduler are tested on the private
// cupsd (tests/cups_harness/printers_cups_test.cpp).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/cups/cairo_page_printer.h"
#include "platform/cups/queue_listing_cups.h"
#include "platform/cups/queue_names_cups.h"
#include "platform/cups/spooler_cups.h"
#include "test_support.h"

namespace vorpin {
namespace {

TEST(CupsQueueListing, DeviceUriLosesItsCredentials) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"socket://alice:s3cret@10.0.0.5:9100", "socket://10.0.0.5:9100"},
      {"smb://WORKGROUP;alice:pw@server/Label%20Printer", "smb://server/Label%20Printer"},
      {"ipp://alice@printer.local/ipp/print", "ipp://printer.local/ipp/print"},
      {"ipps://a:b@c@host:631/printers/x?waitjob=false", "ipps://host:631/printers/x?waitjob=false"},
      {"lpd://host/queue?user=x@y", "lpd://host/queue?user=x@y"},  // an "@" after the authority stays
      {"ipp://host/printers/a@b", "ipp://host/printers/a@b"},
      {"socket://127.0.0.1:9100", "socket://127.0.0.1:9100"},
      {"usb://Zebra/ZD420?serial=123", "usb://Zebra/ZD420?serial=123"},
      {"parallel:/dev/lp0", "parallel:/dev/lp0"},
      {"file:///dev/null", "file:///dev/null"},
      {"http://user:pw@", "http://"},
      {"", ""},
  };
  for (const auto& [uri, clean] : cases) EXPECT_EQ(device_uri_without_credentials(uri), clean) << uri;
}

TEST(CupsQueueListing, StatusFromStateAndReasons) {
  struct Case {
    int state;
    std::vector<std::string> reasons;
    QueueStatus status;
  };
  const std::vector<Case> cases = {
      {IPP_PSTATE_IDLE, {"none"}, QueueStatus::kIdle},
      {IPP_PSTATE_PROCESSING, {}, QueueStatus::kPrinting},
      {IPP_PSTATE_STOPPED, {"paused"}, QueueStatus::kStopped},
      {IPP_PSTATE_IDLE, {"offline-report"}, QueueStatus::kOffline},
      {IPP_PSTATE_PROCESSING, {"media-empty-warning", "offline-error"}, QueueStatus::kOffline},
      {IPP_PSTATE_STOPPED, {"offline"}, QueueStatus::kOffline},
      {IPP_PSTATE_IDLE, {"cups-offline-reported"}, QueueStatus::kIdle},  // not an offline reason of its own
      {9, {}, QueueStatus::kUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(queue_status(c.state, c.reasons), c.status) << c.state;
}

TEST(CupsQueueListing, NetworkSchemes) {
  for (const char* uri : {"socket://h:9100", "IPP://h/x", "ipps://h/x", "http://h", "https://h", "lpd://h/q",
                          "smb://h/s", "dnssd://Label._ipp._tcp.local/"}) {
    EXPECT_TRUE(is_network_uri(uri)) << uri;
  }
  for (const char* uri : {"usb://Zebra/ZD420", "parallel:/dev/lp0", "serial:/dev/ttyS0", "file:///dev/null",
                          "cups-pdf:/", "socketless", ""}) {
    EXPECT_FALSE(is_network_uri(uri)) << uri;
  }
}

// A CUPS-Get-Printers reply built in memory, queue by queue.
class Reply {
 public:
  Reply() : ipp_(ippNew()) {}
  ~Reply() { ippDelete(ipp_); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;

  // Starts the next queue's group.
  Reply& queue() {
    if (ippFirstAttribute(ipp_) != nullptr) ippAddSeparator(ipp_);
    return *this;
  }
  Reply& text(const char* name, ipp_tag_t tag, const char* value) {
    ippAddString(ipp_, IPP_TAG_PRINTER, tag, name, nullptr, value);
    return *this;
  }
  Reply& integer(const char* name, ipp_tag_t tag, int value) {
    ippAddInteger(ipp_, IPP_TAG_PRINTER, tag, name, value);
    return *this;
  }
  Reply& boolean(const char* name, bool value) {
    ippAddBoolean(ipp_, IPP_TAG_PRINTER, name, value ? 1 : 0);
    return *this;
  }
  ipp_t* get() { return ipp_; }

 private:
  ipp_t* ipp_;
};

// A text fact takes a text, the status an integer, shared a boolean;
// attributes of other types are left out. The user's default is named.
TEST(CupsQueueListing, FactsOfAReply) {
  Reply reply;
  reply.queue()
      .text("printer-name", IPP_TAG_NAME, "Shop")
      .text("printer-make-and-model", IPP_TAG_TEXT, "Zebra ZPL Label Printer")
      .text("device-uri", IPP_TAG_URI, "socket://alice:pw@10.0.0.5:9100")
      .integer("printer-state", IPP_TAG_ENUM, IPP_PSTATE_PROCESSING)
      .text("printer-state-reasons", IPP_TAG_KEYWORD, "none")
      .boolean("printer-is-shared", true)
      .integer("printer-type", IPP_TAG_ENUM, 0);
  reply.queue()
      .text("printer-name", IPP_TAG_NAME, "Remote")
      .text("printer-state-reasons", IPP_TAG_KEYWORD, "offline-report")
      .integer("printer-state", IPP_TAG_ENUM, IPP_PSTATE_IDLE)
      .integer("printer-type", IPP_TAG_ENUM, CUPS_PRINTER_REMOTE);
  // A range and a resolution are no type of any fact: left out.
  reply.queue().text("printer-name", IPP_TAG_NAME, "Bare");
  ippAddRange(reply.get(), IPP_TAG_PRINTER, "printer-is-shared", 1, 2);
  ippAddResolution(reply.queue().get(), IPP_TAG_PRINTER, "printer-name", IPP_RES_PER_INCH, 203, 203);

  auto listed = queue_facts_of(reply.get(), std::string("Remote"));
  ASSERT_TRUE(listed) << static_cast<int>(listed.failure().kind);
  const auto& queues = listed.value();
  ASSERT_EQ(queues.size(), 4u);
  EXPECT_EQ(queues[0].name, "Shop");
  EXPECT_EQ(queues[0].driver_name, "Zebra ZPL Label Printer");
  EXPECT_EQ(queues[0].port, "socket://10.0.0.5:9100");
  EXPECT_EQ(queues[0].is_default, false);
  EXPECT_EQ(queues[0].status, QueueStatus::kPrinting);
  EXPECT_EQ(queues[0].shared, true);
  EXPECT_EQ(queues[0].network, true);  // by its URI
  EXPECT_EQ(queues[1].is_default, true);
  EXPECT_EQ(queues[1].status, QueueStatus::kOffline);
  EXPECT_EQ(queues[1].network, true);  // by its type
  EXPECT_EQ(queues[1].port, std::nullopt);
  EXPECT_EQ(queues[2].shared, std::nullopt);
  EXPECT_EQ(queues[2].status, std::nullopt);
  EXPECT_EQ(queues[2].network, std::nullopt);  // neither type nor URI
  EXPECT_EQ(queues[3].name, std::nullopt);
  EXPECT_EQ(queues[3].is_default, false);
}

// An attribute of another fact's type fails the whole listing with the
// first such fact of the first such queue.
TEST(CupsQueueListing, FactOfTheWrongTypeFailsTheListing) {
  struct Case {
    const char* attribute;
    ipp_tag_t tag;  // IPP_TAG_BOOLEAN, IPP_TAG_INTEGER or IPP_TAG_KEYWORD
    QueueFact fact;
    FoundValue found;
  };
  const std::vector<Case> cases = {
      {"printer-name", IPP_TAG_INTEGER, QueueFact::kName, int64_t{5}},
      {"printer-name", IPP_TAG_BOOLEAN, QueueFact::kName, true},
      {"printer-make-and-model", IPP_TAG_INTEGER, QueueFact::kDriverName, int64_t{5}},
      {"device-uri", IPP_TAG_BOOLEAN, QueueFact::kPort, true},
      {"printer-state", IPP_TAG_KEYWORD, QueueFact::kStatus, std::string("idle")},
      {"printer-state", IPP_TAG_BOOLEAN, QueueFact::kStatus, true},
      {"printer-is-shared", IPP_TAG_INTEGER, QueueFact::kShared, int64_t{5}},
      {"printer-is-shared", IPP_TAG_KEYWORD, QueueFact::kShared, std::string("idle")},
  };
  for (const Case& c : cases) {
    Reply reply;
    reply.queue().text("printer-name", IPP_TAG_NAME, "Good");
    reply.queue();
    if (std::string_view(c.attribute) != "printer-name") reply.text("printer-name", IPP_TAG_NAME, "Bad");
    if (c.tag == IPP_TAG_BOOLEAN) reply.boolean(c.attribute, true);
    if (c.tag == IPP_TAG_INTEGER) reply.integer(c.attribute, IPP_TAG_INTEGER, 5);
    if (c.tag == IPP_TAG_KEYWORD) reply.text(c.attribute, IPP_TAG_KEYWORD, "idle");
    // A later wrong fact, and a later wrong queue, are not the one told.
    if (c.fact != QueueFact::kShared) reply.integer("printer-is-shared", IPP_TAG_INTEGER, 7);
    reply.queue().integer("printer-name", IPP_TAG_INTEGER, 9);

    auto listed = queue_facts_of(reply.get(), std::nullopt);
    ASSERT_FALSE(listed) << c.attribute;
    EXPECT_EQ(listed.failure().kind, QueueFailureKind::kWrongType) << c.attribute;
    EXPECT_EQ(listed.failure().fact, c.fact) << c.attribute;
    EXPECT_EQ(listed.failure().found, c.found) << c.attribute;
  }
}

// Points libcups of this process at a server; each test runs in a process
// of its own.
void use_server(const std::string& server) {
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(nullptr);  // read CUPS_SERVER again
}

// No scheduler: the connection and the name listing fail at once.
TEST(CupsQueueListing, SchedulerNotRunning) {
  testing::TempDir dir;
  use_server((dir.path() / "nobody.sock").string());
  const auto start = std::chrono::steady_clock::now();
  CupsQueueListing queues;
  auto c = queues.connect();
  ASSERT_FALSE(c);
  EXPECT_EQ(c.failure().kind, QueueFailureKind::kUnreachable);
  EXPECT_EQ(c.failure().cause,
            "cannot reach the print scheduler: " + (dir.path() / "nobody.sock").string() + ": No such file or directory");

  CupsQueueNameListing names;
  auto listed = names.list_queue_names();
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.failure().kind, NameListingFailureKind::kUnreachable);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A listening socket that never answers a request.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd_, 8) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      port_ = ntohs(addr.sin_port);
    }
  }
  ~SilentServer() { ::close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A scheduler that accepts and never answers: every wait ends at the bound
// with the layers' failure, not a hang.
TEST(CupsQueueListing, SchedulerThatNeverAnswers) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  use_server("127.0.0.1:" + std::to_string(server.port()));
  const auto bound = std::chrono::milliseconds(1000);

  const auto start = std::chrono::steady_clock::now();
  CupsQueueListing queues(bound);
  auto c = queues.connect();
  ASSERT_TRUE(c) << c.failure().cause;  // the connect itself is accepted
  auto q = c.value()->list_queues(QueueRequest::kAllAttributes);
  ASSERT_FALSE(q);
  EXPECT_EQ(q.failure().kind, QueueFailureKind::kNoAnswer);
  EXPECT_EQ(q.failure().cause, "the print scheduler did not answer within 1 s");

  CupsQueueNameListing names(bound);
  EXPECT_FALSE(names.list_queue_names());

  // The print roads: the spooler's queue and the driver road's page printer.
  CupsSpooler printers(FormRegistry("/nonexistent/paper-forms"), bound);
  EXPECT_FALSE(printers.open_queue("Label").ok());
  CairoPagePrinters page_printers(bound);
  EXPECT_FALSE(page_printers.open_page_printer("Label", PageSetup{}).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace vorpin
