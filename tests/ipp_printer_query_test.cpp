// The CUPS-backed query layer, printer listing and print roads without a
// running scheduler: a socket nobody listens on, and one that accepts and never
// answers. The rows of a live scheduler are tested on the private cupsd
// (tests/cups_harness/printers_cups_test.cpp).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/cups/cairo_page_printer.h"
#include "platform/cups/ipp_printer_query.h"
#include "platform/cups/printer_enum_cups.h"
#include "platform/cups/spooler_cups.h"
#include "test_support.h"

namespace vorpin {
namespace {

TEST(IppPrinterQuery, DeviceUriLosesItsCredentials) {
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

TEST(IppPrinterQuery, StatusFromStateAndReasons) {
  struct Case {
    int state;
    std::vector<std::string> reasons;
    uint32_t status;
  };
  const std::vector<Case> cases = {
      {IPP_PSTATE_IDLE, {"none"}, 3},
      {IPP_PSTATE_PROCESSING, {}, 4},
      {IPP_PSTATE_STOPPED, {"paused"}, 6},
      {IPP_PSTATE_IDLE, {"offline-report"}, 7},
      {IPP_PSTATE_PROCESSING, {"media-empty-warning", "offline-error"}, 7},
      {IPP_PSTATE_STOPPED, {"offline"}, 7},
      {IPP_PSTATE_IDLE, {"cups-offline-reported"}, 3},  // not an offline reason of its own
      {9, {}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(printer_status_code(c.state, c.reasons), c.status) << c.state;
}

TEST(IppPrinterQuery, NetworkSchemes) {
  for (const char* uri : {"socket://h:9100", "IPP://h/x", "ipps://h/x", "http://h", "https://h", "lpd://h/q",
                          "smb://h/s", "dnssd://Label._ipp._tcp.local/"}) {
    EXPECT_TRUE(is_network_uri(uri)) << uri;
  }
  for (const char* uri : {"usb://Zebra/ZD420", "parallel:/dev/lp0", "serial:/dev/ttyS0", "file:///dev/null",
                          "cups-pdf:/", "socketless", ""}) {
    EXPECT_FALSE(is_network_uri(uri)) << uri;
  }
}

// Points libcups of this process at a server; each test runs in a process
// of its own.
void use_server(const std::string& server) {
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(nullptr);  // read CUPS_SERVER again
}

TEST(IppPrinterQuery, OnlyTheCimv2NamespaceIsServed) {
  testing::TempDir dir;
  use_server((dir.path() / "nobody.sock").string());
  IppPrinterQuery printer_query;
  EXPECT_TRUE(printer_query.initialize());
  EXPECT_TRUE(printer_query.prepare_thread());
  auto other = printer_query.connect("ROOT\\SECURITYCENTER2");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), "HRESULT Call failed with: 0x8004100E");
  // The spelling of ROOT\CIMV2 does not matter; the scheduler is then asked.
  for (const char* path : {"ROOT\\CIMV2", "root\\cimv2", "root/cimv2"}) {
    auto c = printer_query.connect(path);
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error(), "cannot reach the print scheduler: " + (dir.path() / "nobody.sock").string() +
                             ": No such file or directory")
        << path;
  }
}

// No scheduler: the connection and the spooler's first call fail at once.
TEST(IppPrinterQuery, SchedulerNotRunning) {
  testing::TempDir dir;
  use_server((dir.path() / "nobody.sock").string());
  const auto start = std::chrono::steady_clock::now();
  IppPrinterQuery printer_query;
  auto c = printer_query.connect("ROOT\\CIMV2");
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error(),
            "cannot reach the print scheduler: " + (dir.path() / "nobody.sock").string() + ": No such file or directory");

  CupsPrinterEnumerator spooler;
  uint32_t needed = 0, code = 0;
  EXPECT_FALSE(spooler.size_listing(needed, code));
  EXPECT_EQ(code, 1722u);
  std::vector<SpoolerPrinterRecord> records;
  EXPECT_FALSE(spooler.fill_listing(100, records, code));
  EXPECT_EQ(code, 1722u);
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
TEST(IppPrinterQuery, SchedulerThatNeverAnswers) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  use_server("127.0.0.1:" + std::to_string(server.port()));
  const auto bound = std::chrono::milliseconds(1000);

  const auto start = std::chrono::steady_clock::now();
  IppPrinterQuery printer_query(bound);
  auto c = printer_query.connect("ROOT\\CIMV2");
  ASSERT_TRUE(c) << c.error();  // the connect itself is accepted
  auto q = c.value()->query({"Win32_Printer", {}});
  ASSERT_FALSE(q);
  EXPECT_TRUE(q.error().starts_with("cannot reach the print scheduler: 127.0.0.1:" + std::to_string(server.port()) +
                                    ": "))
      << q.error();

  CupsPrinterEnumerator spooler(bound);
  uint32_t needed = 0, code = 0;
  EXPECT_FALSE(spooler.size_listing(needed, code));
  EXPECT_NE(code, 0u);
  EXPECT_NE(code, 122u);

  // The print roads: the spooler's queue and the driver road's page printer.
  CupsSpooler printers(FormRegistry("/nonexistent/paper-forms"), bound);
  EXPECT_FALSE(printers.open_queue("Label").ok());
  CairoPagePrinters page_printers(bound);
  EXPECT_FALSE(page_printers.open_page_printer("Label", PageSetup{}).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace vorpin
