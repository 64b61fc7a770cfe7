// The printer commands through the dispatcher, on the fake layers: replies,
// the record's JSON text, the resolution and the class listing.
#include <gtest/gtest.h>

#include "fake_printer_layers.h"
#include "fake_queue_resolutions.h"
#include "printers/printers.h"
#include "test_support.h"

namespace vorpin {
namespace {

using testing::FakePrinterEnumerator;
using testing::FakePrinterQuery;
using testing::FakeQueueResolutions;
using testing::Harness;
using testing::printer_object;

CallBody no_args() { return CallBody::from_json(json::object()); }

struct Layers {
  FakePrinterQuery printer_query;
  FakePrinterEnumerator spooler;
  FakeQueueResolutions queues;

  PlatformServices services() {
    PlatformServices s;
    s.printer_query = &printer_query;
    s.printer_list = &spooler;
    s.spooler = &queues;
    return s;
  }
};

TEST(PrinterCommands, ListPrintersAnswersTheNamesAsDiscovered) {
  Layers l;
  l.printer_query.printer_names({"B printer", "A printer", "B printer", " spaced "});
  Harness h(l.services());
  auto out = h.call("list_printers", no_args());
  ASSERT_TRUE(out.ok) << out.text;
  EXPECT_EQ(out.text, R"(["B printer","A printer","B printer"," spaced "])");
}

TEST(PrinterCommands, ListPrintersFromTheSpoolerWhenWmiFails) {
  Layers l;
  l.printer_query.connect_failure = "HRESULT Call failed with: 0x800706BA";
  l.spooler.names({"Two", "One"});
  Harness h(l.services());
  ::testing::internal::CaptureStderr();
  auto out = h.call("list_printers", no_args());
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(out.ok) << out.text;
  EXPECT_EQ(out.text, R"(["Two","One"])");
  EXPECT_EQ(err, "Failed to get printers via WMI: HRESULT Call failed with: 0x800706BA\n");
}

// The record's nine members in order, every one present, compact.
TEST(PrinterCommands, DetailsAreWrittenMemberByMember) {
  Layers l;
  l.printer_query.printers({
      printer_object({.name = "Shop \"POS\"\\80\t\u00E9", .driver = "EPSON TM-T20", .port = "USB001",
                      .is_default = true, .status = int64_t{4}, .shared = true, .local = true, .network = false}),
      printer_object({.name = "Bare"}),
  });
  Harness h(l.services());
  auto out = h.call("get_printer_details_command", no_args());
  ASSERT_TRUE(out.ok) << out.text;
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
    l.printer_query.printers({});
    Harness h(l.services());
    auto out = h.call("get_printer_details_command", no_args());
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.text, "[]");
  }
  {
    Layers l;
    l.printer_query.connect_failure = "HRESULT Call failed with: 0x800706BA";
    l.spooler.names({"Label"});
    Harness h(l.services());
    ::testing::internal::CaptureStderr();
    auto out = h.call("get_printer_details_command", no_args());
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.text,
              R"([{"name":"Label","driver_name":"Unknown","port_name":"Unknown","printer_type":null,)"
              R"("is_default":false,"status":null,"shared":null,"local":null,"network":null}])");
    EXPECT_EQ(err, "Failed to get printers: HRESULT Call failed with: 0x800706BA\n");
  }
}

// Both sources failing: the names answer the WMI text, the details the
// spooler's; the other goes only to the standard error.
TEST(PrinterCommands, BothSourcesFailing) {
  Layers l;
  l.printer_query.connect_failure = "HRESULT Call failed with: 0x800706BA";
  l.spooler.first_failure = 1722;
  Harness h(l.services());
  ::testing::internal::CaptureStderr();
  auto names = h.call("list_printers", no_args());
  auto details = h.call("get_printer_details_command", no_args());
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(names.ok);
  EXPECT_EQ(names.text, "WMI Error: HRESULT Call failed with: 0x800706BA");
  ASSERT_FALSE(details.ok);
  EXPECT_EQ(details.text, "WinAPI Error: EnumPrinters first call failed, code: 1722");
  EXPECT_EQ(err,
            "Failed to get printers via WMI: HRESULT Call failed with: 0x800706BA\n"
            "Failed to get printers via WinAPI: EnumPrinters first call failed, code: 1722\n"
            "Failed to get printers: HRESULT Call failed with: 0x800706BA\n"
            "Failed to get printers via WinAPI: EnumPrinters first call failed, code: 1722\n");
}

TEST(PrinterCommands, ResolutionOfAPrinter) {
  struct Case {
    std::string name;
    std::string reply;
    std::vector<std::string> calls;
  };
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
    l.queues.dpi_by_printer = {{"Shop POS-80", 203}, {"Zero", 0}, {"Negative", -300}};
    Harness h(l.services());
    auto out = h.call("get_printer_dpi", CallBody::from_json(json{{"printerName", c.name}}));
    ASSERT_TRUE(out.ok) << out.text;
    EXPECT_EQ(out.text, c.reply) << "[" << c.name << "]";
    EXPECT_EQ(l.queues.calls(), c.calls) << "[" << c.name << "]";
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
  EXPECT_FALSE(number.ok);
  auto no_layer = h.call_json("get_printer_dpi", R"({"printerName": "x"})");
  ASSERT_TRUE(no_layer.ok);
  EXPECT_EQ(no_layer.text, "null");
}

struct ListingRun {
  testing::CallOutcome outcome;
  std::string out;
};

// debug_wmi with its standard output.
ListingRun run_debug_wmi(FakePrinterQuery& printer_query) {
  PlatformServices s;
  s.printer_query = &printer_query;
  Harness h(s);
  ::testing::internal::CaptureStdout();
  ListingRun run;
  run.outcome = h.call("debug_wmi", no_args());
  run.out = ::testing::internal::GetCapturedStdout();
  return run;
}

// debug_wmi with no query layer at all answers an error, not a crash.
std::string run_debug_wmi_without_layer() {
  Harness h;
  ::testing::internal::CaptureStdout();
  auto outcome = h.call("debug_wmi", no_args());
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(outcome.ok);
  return out;
}

TEST(DebugWmi, ListsThePrintingClasses) {
  FakePrinterQuery printer_query;
  printer_query.answers[FakePrinterQuery::kClasses].items = {
      testing::query_object({{"Name", std::string("Win32_Printer")}}),
      testing::query_object({{"Name", std::string("Win32_Process")}}),
      testing::query_object({{"Name", std::string("win32_printjob")}}),  // "print" in lower case only
      testing::query_object({{"__CLASS", std::string("Win32_PrinterDriver")}}),  // no Name
      testing::query_object({{"Name", std::monostate{}}}),
      testing::query_object({{"Name", std::string("CIM_PrinterPrintQueue")}}),
  };
  const ListingRun run = run_debug_wmi(printer_query);
  ASSERT_TRUE(run.outcome.ok) << run.outcome.text;
  EXPECT_EQ(run.outcome.text, "null");
  EXPECT_EQ(run.out,
            "Debug: listing available WMI classes...\n"
            "Found printing-related WMI class: Win32_Printer\n"
            "Found printing-related WMI class: CIM_PrinterPrintQueue\n");
  const auto calls = printer_query.calls();
  EXPECT_EQ(calls.front(), "initialize");
  EXPECT_EQ(calls.back(), "release connection");
}

// Each failure answers the layer's text unchanged; only the lines before it
// were written, and whatever was obtained is released.
TEST(DebugWmi, FailuresAnswerTheLayersText) {
  const std::string first_line = "Debug: listing available WMI classes...\n";
  {
    FakePrinterQuery printer_query;
    printer_query.initialize_failure = "HRESULT Call failed with: 0x80010106";
    const ListingRun run = run_debug_wmi(printer_query);
    EXPECT_FALSE(run.outcome.ok);
    EXPECT_EQ(run.outcome.text, "HRESULT Call failed with: 0x80010106");
    EXPECT_EQ(run.out, first_line);
    EXPECT_EQ(printer_query.calls(), std::vector<std::string>{"initialize"});  // no second initialisation
  }
  {
    FakePrinterQuery printer_query;
    printer_query.connect_failure = "HRESULT Call failed with: 0x800706BA";
    const ListingRun run = run_debug_wmi(printer_query);
    EXPECT_EQ(run.outcome.text, "HRESULT Call failed with: 0x800706BA");
    EXPECT_EQ(run.out, first_line);
  }
  {
    FakePrinterQuery printer_query;
    printer_query.answers[FakePrinterQuery::kClasses].failure = "HRESULT Call failed with: 0x80041017";
    const ListingRun run = run_debug_wmi(printer_query);
    EXPECT_EQ(run.outcome.text, "HRESULT Call failed with: 0x80041017");
    EXPECT_EQ(run.out, first_line);
    EXPECT_EQ(printer_query.calls().back(), "release connection");
  }
  // Rows read before a failing one are not listed.
  for (const Result<QueryObject>& bad : {Result<QueryObject>(Error{"HRESULT Call failed with: 0x80041001"}),
                                       Result<QueryObject>(testing::query_object({{"Name", int64_t{1}}}))}) {
    FakePrinterQuery printer_query;
    printer_query.answers[FakePrinterQuery::kClasses].items = {testing::query_object({{"Name", std::string("Win32_Printer")}}), bad};
    const ListingRun run = run_debug_wmi(printer_query);
    EXPECT_FALSE(run.outcome.ok);
    EXPECT_EQ(run.out, first_line);
    const auto calls = printer_query.calls();
    EXPECT_EQ(calls[calls.size() - 2], "release result set");
    EXPECT_EQ(calls.back(), "release connection");
  }
  EXPECT_EQ(run_debug_wmi_without_layer(), first_line);
}

}  // namespace
}  // namespace vorpin
