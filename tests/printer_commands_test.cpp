// The printer commands through the dispatcher, on the fake layers: replies,
// the record's JSON text, the resolution and the class listing.
#include <gtest/gtest.h>

#include "fake_discovery_layers.h"
#include "fake_queue_resolutions.h"
#include "test_support.h"

namespace vorpin {
namespace {

using testing::FakeQueueListing;
using testing::FakeQueueNameListing;
using testing::FakeQueueResolutions;
using testing::Harness;

// Sends commands by name through a Harness and compares the exact reply text, the captured
// standard streams and the calls the fakes recorded. A test first sets up its fakes, then builds
// the harness over the services that point to them, then calls, so the fakes have to outlive the
// harness. Printer names and details come from the queue listing, with the name listing as the
// fallback, while the resolution comes from the spooler layer. The debug_wmi runs go through their
// own helper, since that command writes its listing to standard output and not into its reply.
CallBody no_args() { return CallBody::from_json(json::object()); }

struct Layers {
  FakeQueueListing queues;
  FakeQueueNameListing names;
  FakeQueueResolutions resolutions;

  // The pointers lead into this object, so it must stay in place and alive while a harness uses
  // them.
  PlatformServices services() {
    PlatformServices s;
    s.queues = &queues;
    s.queue_names = &names;
    s.spooler = &resolutions;
    return s;
  }
};

TEST(PrinterCommands, ListPrintersAnswersTheNamesAsDiscovered) {
  Layers l;
  // A repeated name, an unsorted order and outer blanks show that the reply is neither
  // deduplicated, sorted nor trimmed.
  l.queues.queue_names({"B printer", "A printer", "B printer", " spaced "});
  Harness h(l.services());
  auto out = h.call("list_printers", no_args());
  ASSERT_TRUE(out.ok) << out.text;
  EXPECT_EQ(out.text, R"(["B printer","A printer","B printer"," spaced "])");
}

TEST(PrinterCommands, ListPrintersFromTheNameListingWhenTheQueuesFail) {
  Layers l;
  l.queues.connect_failure = QueueFailure::unreachable();
  l.names.names = {"Two", "One"};
  Harness h(l.services());
  ::testing::internal::CaptureStderr();
  auto out = h.call("list_printers", no_args());
  // The capture ends before the first ASSERT, which would otherwise return from the test with the
  // standard error still redirected.
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(out.ok) << out.text;
  EXPECT_EQ(out.text, R"(["Two","One"])");
  EXPECT_EQ(err, "Failed to get printers via CUPS: cannot reach the print scheduler\n");
}

// The record's nine members in order, every one present, compact.
TEST(PrinterCommands, DetailsAreWrittenMemberByMember) {
  Layers l;
  // Quote, backslash and tab have to be escaped in JSON; the accented letter is written as plain
  // UTF-8.
  QueueFacts shop = testing::named_queue("Shop \"POS\"\\80\t\u00E9");
  shop.driver_name = "EPSON TM-T20";
  shop.port = "USB001";
  shop.is_default = true;
  shop.status = QueueStatus::kPrinting;
  shop.shared = true;
  shop.network = false;
  // The second queue sets nothing but its name, which shows the value each member takes when its
  // fact is absent.
  l.queues.queues({shop, testing::named_queue("Bare")});
  Harness h(l.services());
  auto out = h.call("get_printer_details_command", no_args());
  ASSERT_TRUE(out.ok) << out.text;
  // Compared as text, not parsed, so member order and spacing count. "local" is the opposite of
  // "network": false gives true, and an absent fact leaves both null.
  EXPECT_EQ(out.text,
            "[{\"name\":\"Shop \\\"POS\\\"\\\\80\\t\u00E9\",\"driver_name\":\"EPSON TM-T20\",\"port_name\":\"USB001\","
            "\"printer_type\":\"receipt\",\"is_default\":true,\"status\":\"Printing\",\"shared\":true,\"local\":true,"
            "\"network\":false},"
            "{\"name\":\"Bare\",\"driver_name\":\"Unknown\",\"port_name\":\"Unknown\",\"printer_type\":null,"
            "\"is_default\":false,\"status\":null,\"shared\":null,\"local\":null,\"network\":null}]");
}

TEST(PrinterCommands, DetailsOfNoPrintersAndOfTheFallback) {
  {
    Layers l;
    // A listing of zero queues is a success, so the reply is an empty array and not an error.
    l.queues.queues({});
    Harness h(l.services());
    auto out = h.call("get_printer_details_command", no_args());
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.text, "[]");
  }
  {
    Layers l;
    l.queues.connect_failure = QueueFailure::unreachable();
    l.names.names = {"Label"};
    Harness h(l.services());
    ::testing::internal::CaptureStderr();
    auto out = h.call("get_printer_details_command", no_args());
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(out.ok);
    // A record from the name listing is not classified: its kind stays null even for a printer
    // called "Label".
    EXPECT_EQ(out.text,
              R"([{"name":"Label","driver_name":"Unknown","port_name":"Unknown","printer_type":null,)"
              R"("is_default":false,"status":null,"shared":null,"local":null,"network":null}])");
    // The details command has its own wording here, without the "via CUPS" of list_printers.
    EXPECT_EQ(err, "Failed to get printers: cannot reach the print scheduler\n");
  }
}

// Both sources failing: the names answer the queue listing's text, the
// details the name listing's; the other goes only to the standard error.
TEST(PrinterCommands, BothSourcesFailing) {
  Layers l;
  l.queues.connect_failure = QueueFailure::unreachable();
  // The failure must be set explicitly, since a name listing that merely has no names succeeds
  // with an empty list.
  l.names.failure = NameListingFailure{NameListingFailureKind::kUnreachable, 0, {}};
  Harness h(l.services());
  ::testing::internal::CaptureStderr();
  // The order of these two calls matters: the expected error output holds the two lines of the
  // names first, then the two of the details.
  auto names = h.call("list_printers", no_args());
  auto details = h.call("get_printer_details_command", no_args());
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(names.ok);
  // Both sources fail with the same text here, so the prefix alone tells which failure was
  // answered.
  EXPECT_EQ(names.text, "CUPS Error: cannot reach the print scheduler");
  ASSERT_FALSE(details.ok);
  EXPECT_EQ(details.text, "CUPS destinations Error: cannot reach the print scheduler");
  EXPECT_EQ(err,
            "Failed to get printers via CUPS: cannot reach the print scheduler\n"
            "Failed to get printers via the CUPS destinations: cannot reach the print scheduler\n"
            "Failed to get printers: cannot reach the print scheduler\n"
            "Failed to get printers via the CUPS destinations: cannot reach the print scheduler\n");
}

TEST(PrinterCommands, ResolutionOfAPrinter) {
  struct Case {
    std::string name;
    std::string reply;
    std::vector<std::string> calls;
  };
  // The second name is trimmed before the queue is opened, ideographic space included, so it is
  // recorded as "Shop POS-80" and answers 203. Resolutions of 0 and -300 are read, and the queue
  // is closed, but they answer null.
  const std::vector<Case> cases = {
      {"Shop POS-80", "203", {"open_queue Shop POS-80", "resolution", "close_queue"}},
      {"  Shop POS-80\u3000\t", "203", {"open_queue Shop POS-80", "resolution", "close_queue"}},
      {"Zero", "null", {"open_queue Zero", "resolution", "close_queue"}},
      {"Negative", "null", {"open_queue Negative", "resolution", "close_queue"}},
      {"Nobody", "null", {"open_queue Nobody"}},
      {"", "null", {}},
      {" \t\u00A0 ", "null", {}},  // blank: no queue is opened
  };
  for (const Case& c : cases) {
    Layers l;
    // "Nobody" is absent from this map, so its queue does not open and there is nothing to close.
    l.resolutions.dpi_by_printer = {{"Shop POS-80", 203}, {"Zero", 0}, {"Negative", -300}};
    Harness h(l.services());
    auto out = h.call("get_printer_dpi", CallBody::from_json(json{{"printerName", c.name}}));
    // Each case succeeds: a printer without a usable resolution is a null reply, not an error.
    ASSERT_TRUE(out.ok) << out.text;
    EXPECT_EQ(out.text, c.reply) << "[" << c.name << "]";
    EXPECT_EQ(l.resolutions.calls(), c.calls) << "[" << c.name << "]";
  }
}

// Only the argument decides an error of get_printer_dpi.
TEST(PrinterCommands, ResolutionArgumentErrors) {
  Harness h;
  auto missing = h.call("get_printer_dpi", no_args());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.text,
            "invalid args `printerName` for command `get_printer_dpi`: "
            "command get_printer_dpi missing required key printerName");
  auto number = h.call_json("get_printer_dpi", R"({"printerName": 5})");
  // A number is not converted to a string; the test pins the refusal but not its wording.
  EXPECT_FALSE(number.ok);
  auto no_layer = h.call_json("get_printer_dpi", R"({"printerName": "x"})");
  ASSERT_TRUE(no_layer.ok);
  // With a valid argument and no services given to the harness, the reply is the same null as for
  // an unknown printer.
  EXPECT_EQ(no_layer.text, "null");
}

struct ListingRun {
  testing::CallOutcome outcome;
  std::string out;
};

// debug_wmi with its standard output.
ListingRun run_debug_wmi(QueueListing* queues) {
  PlatformServices s;
  s.queues = queues;
  Harness h(s);
  ::testing::internal::CaptureStdout();
  ListingRun run;
  // The harness is built before the capture starts, so the captured text covers the command alone.
  run.outcome = h.call("debug_wmi", no_args());
  run.out = ::testing::internal::GetCapturedStdout();
  return run;
}

// Written before the connection is tried, which is why the failing runs expect it too.
const std::string kFirstLine = "Debug: listing the print scheduler's printer classes...\n";

// A scheduler reached: the printer class, and the connection closed.
TEST(DebugWmi, ListsThePrinterClass) {
  FakeQueueListing queues;
  const ListingRun run = run_debug_wmi(&queues);
  ASSERT_TRUE(run.outcome.ok) << run.outcome.text;
  EXPECT_EQ(run.outcome.text, "null");
  EXPECT_EQ(run.out, kFirstLine + "Found printing-related CUPS class: Printer\n");
  // The class line needs a connection only: no queues are listed between connecting and closing.
  EXPECT_EQ(queues.calls(), (std::vector<std::string>{"connect", "close connection"}));
}

// A failure answers its text with no prefix; the first line stays written.
TEST(DebugWmi, FailuresAnswerTheirText) {
  {
    FakeQueueListing queues;
    queues.connect_failure = QueueFailure::unreachable();
    const ListingRun run = run_debug_wmi(&queues);
    EXPECT_FALSE(run.outcome.ok);
    EXPECT_EQ(run.outcome.text, "cannot reach the print scheduler");
    EXPECT_EQ(run.out, kFirstLine);
  }
  // No listing at all answers an error, not a crash.
  const ListingRun run = run_debug_wmi(nullptr);
  // Without a listing the test asks for an error only and leaves its text open.
  EXPECT_FALSE(run.outcome.ok);
  EXPECT_EQ(run.out, kFirstLine);
}

}  // namespace
}  // namespace vorpin
