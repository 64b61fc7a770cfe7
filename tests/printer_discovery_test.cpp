// Printer discovery through the fake layers: the query layer's rows, its
// narrow and wide queries, the spooler fallback and the diagnostic lines.
#include <gtest/gtest.h>

#include <sstream>

#include "fake_printer_layers.h"
#include "printers/printers.h"

namespace vorpin {
namespace {

using testing::FakePrinterEnumerator;
using testing::FakePrinterQuery;
using testing::PrinterRowValues;
using testing::printer_object;

const std::string kConnectFailure = "HRESULT Call failed with: 0x800706BA";

// Discovery over the two fakes, with its log.
struct Discovery {
  FakePrinterQuery printer_query;
  FakePrinterEnumerator spooler;
  std::ostringstream log;

  PlatformServices services() {
    PlatformServices s;
    s.printer_query = &printer_query;
    s.printer_list = &spooler;
    return s;
  }
  std::variant<std::vector<std::string>, PrinterError> names() { return collect_printer_names(services(), log); }
  Result<std::vector<PrinterDetails>> details() { return list_printer_details(services(), log); }
};

std::vector<std::string> names_of(const std::variant<std::vector<std::string>, PrinterError>& r) {
  if (auto* e = std::get_if<PrinterError>(&r)) {
    ADD_FAILURE() << printer_error_text(*e);
    return {};
  }
  return std::get<std::vector<std::string>>(r);
}

// Every connection and result set the query layer handed out was released.
void expect_released(const std::vector<std::string>& calls) {
  auto count = [&](const std::string& what) { return std::count(calls.begin(), calls.end(), what); };
  auto starting = [&](const char* prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
  };
  const auto connects = starting("connect");
  const auto queries = starting("query");
  EXPECT_EQ(count("release connection"), connects);
  EXPECT_LE(count("release result set"), queries);
}

TEST(PrinterDiscovery, ReadsTheRowsInOrder) {
  Discovery d;
  d.printer_query.printers({
      printer_object({.name = "Shop POS-80", .driver = "Generic / Text Only", .port = "USB001", .is_default = true,
                      .status = int64_t{3}, .shared = false, .local = true, .network = false}),
      printer_object({.name = std::string(" padded name "), .status = int64_t{7}}),
  });
  auto details = d.details();
  ASSERT_TRUE(details) << details.error();
  ASSERT_EQ(details.value().size(), 2u);
  const PrinterDetails& a = details.value()[0];
  EXPECT_EQ(a.name, "Shop POS-80");
  EXPECT_EQ(a.driver_name, "Generic / Text Only");
  EXPECT_EQ(a.port_name, "USB001");
  EXPECT_EQ(a.printer_type, "receipt");
  EXPECT_TRUE(a.is_default);
  EXPECT_EQ(a.status, "Idle");
  EXPECT_EQ(a.shared, false);
  EXPECT_EQ(a.local, true);
  EXPECT_EQ(a.network, false);
  // Absent values: the record's defaults; the name keeps its blanks.
  const PrinterDetails& b = details.value()[1];
  EXPECT_EQ(b.name, " padded name ");
  EXPECT_EQ(b.driver_name, "Unknown");
  EXPECT_EQ(b.port_name, "Unknown");
  EXPECT_FALSE(b.is_default);
  EXPECT_EQ(b.status, "Offline");
  EXPECT_EQ(b.shared, std::nullopt);
  EXPECT_EQ(b.local, std::nullopt);
  EXPECT_EQ(b.network, std::nullopt);

  EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"Shop POS-80", " padded name "}));
  EXPECT_EQ(d.log.str(), "");
  EXPECT_EQ(d.spooler.calls(), std::vector<std::string>{});
  const auto calls = d.printer_query.calls();
  EXPECT_EQ(calls[0], "initialize");
  EXPECT_EQ(calls[1], "connect ROOT\\CIMV2");
  EXPECT_EQ(calls[2], std::string("query ") + FakePrinterQuery::kNarrow);
  expect_released(calls);
}

TEST(PrinterDiscovery, DropsRowsWithoutAUsableName) {
  Discovery d;
  d.printer_query.printers({
      printer_object({.driver = "no name"}),
      printer_object({.name = std::monostate{}}),
      printer_object({.name = std::string("")}),
      printer_object({.name = std::string(" \t\u3000")}),
      testing::query_object({{"DriverName", std::string("Name absent altogether")}}),
      printer_object({.name = std::string("Kept")}),
  });
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{"Kept"});
  auto details = d.details();
  ASSERT_TRUE(details);
  ASSERT_EQ(details.value().size(), 1u);
  EXPECT_EQ(details.value()[0].name, "Kept");
}

TEST(PrinterDiscovery, NoRowsIsAnEmptyListWithoutTheSpooler) {
  Discovery d;
  d.printer_query.printers({});
  d.spooler.names({"never asked"});
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{});
  auto details = d.details();
  ASSERT_TRUE(details);
  EXPECT_TRUE(details.value().empty());
  EXPECT_EQ(d.log.str(), "");
  EXPECT_TRUE(d.spooler.calls().empty());
}

TEST(PrinterDiscovery, StatusTexts) {
  const std::vector<std::pair<std::optional<uint32_t>, std::optional<std::string>>> cases = {
      {std::nullopt, std::nullopt}, {0, std::nullopt},     {1, "Other"},   {2, "Unknown"},
      {3, "Idle"},                  {4, "Printing"},       {5, "Warmup"},  {6, "Stopped Printing"},
      {7, "Offline"},               {8, std::nullopt},     {0xFFFFFFFF, std::nullopt},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(printer_status_text(code), text) << code.value_or(999);
}

// What a row's values may be; one unreadable row fails the whole query.
TEST(PrinterDiscovery, ReadingRulesOfTheRow) {
  struct Case {
    QueryObject object;
    bool readable;
  };
  const std::vector<Case> cases = {
      {printer_object({.name = "a", .status = int64_t{0}}), true},
      {printer_object({.name = "a", .status = int64_t{4294967295}}), true},
      {printer_object({.name = "a", .status = int64_t{-1}}), false},
      {printer_object({.name = "a", .status = int64_t{4294967296}}), false},
      {printer_object({.name = "a", .status = 3.0}), false},
      {printer_object({.name = "a", .status = std::string("3")}), false},
      {printer_object({.name = int64_t{5}}), false},
      {printer_object({.name = true}), false},
      {printer_object({.name = "a", .driver = false}), false},
      {printer_object({.name = "a", .is_default = int64_t{1}}), false},
      {printer_object({.name = "a", .shared = std::string("true")}), false},
      {printer_object({.name = "a", .network = int64_t{0}}), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    auto row = read_printer_row(cases[i].object);
    EXPECT_EQ(row.ok(), cases[i].readable) << "case " << i;
  }
  // A refused value is named as a refused argument is.
  const std::vector<std::pair<QueryObject, std::string>> texts = {
      {printer_object({.name = "a", .status = 3.0}),
       "property `PrinterStatus`: invalid type: floating point `3.0`, expected an unsigned 32-bit integer"},
      {printer_object({.name = "a", .status = int64_t{-1}}),
       "property `PrinterStatus`: invalid value: integer `-1`, expected an unsigned 32-bit integer"},
      {printer_object({.name = int64_t{5}}), "property `Name`: invalid type: integer `5`, expected a string"},
      {printer_object({.name = "a", .shared = std::string("true")}),
       "property `Shared`: invalid type: string \"true\", expected a boolean"},
  };
  for (const auto& [object, text] : texts) EXPECT_EQ(read_printer_row(object).error(), text);
  // Names are matched without regard to ASCII case, as the layer's are.
  auto row = read_printer_row(testing::query_object({{"name", std::string("x")}, {"PRINTERSTATUS", int64_t{3}}}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row.value().name, "x");
  EXPECT_EQ(row.value().printer_status, 3u);
  auto refused = read_printer_row(printer_object({.name = "a", .status = int64_t{-1}}));
  EXPECT_EQ(refused.error(),
            "property `PrinterStatus`: invalid value: integer `-1`, expected an unsigned 32-bit integer");
}

// The narrow query or one of its rows failing makes the wide query run on
// the same connection, silently.
TEST(PrinterDiscovery, WideQueryWhenTheNarrowOneFails) {
  for (int variant = 0; variant < 3; ++variant) {
    Discovery d;
    FakePrinterQuery::Answer narrow;
    if (variant == 0) narrow.failure = "HRESULT Call failed with: 0x80041017";
    if (variant == 1) narrow.items = {testing::named_printer("A"), Error{"HRESULT Call failed with: 0x80041001"}};
    if (variant == 2) narrow.items = {printer_object({.name = "A", .status = std::string("idle")})};
    d.printer_query.answers[FakePrinterQuery::kNarrow] = narrow;
    d.printer_query.answers[FakePrinterQuery::kWide].items = {testing::named_printer("A"), testing::named_printer("B")};
    EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"A", "B"})) << variant;
    EXPECT_EQ(d.log.str(), "") << variant;
    const auto calls = d.printer_query.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "connect ROOT\\CIMV2"), 1);
    EXPECT_EQ(calls.back(), "release connection");
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("query ") + FakePrinterQuery::kWide), calls.end());
    expect_released(calls);
  }
}

// A negative status is read from both queries: discovery falls back.
TEST(PrinterDiscovery, BadRowInBothQueriesFallsBackToTheSpooler) {
  Discovery d;
  const QueryObject bad = printer_object({.name = "A", .status = int64_t{-1}});
  d.printer_query.answers[FakePrinterQuery::kNarrow].items = {bad};
  d.printer_query.answers[FakePrinterQuery::kWide].items = {bad};
  d.spooler.names({"A"});
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{"A"});
  EXPECT_EQ(d.log.str(), "Failed to get printers via WMI: property `PrinterStatus`: invalid value: integer `-1`, "
                         "expected an unsigned 32-bit integer\n");
  expect_released(d.printer_query.calls());
}

// A failing initialiser is replaced by joining the apartment alone, and the
// query goes on whatever that gives.
TEST(PrinterDiscovery, InitialiserFailureDoesNotStopTheQuery) {
  Discovery d;
  d.printer_query.initialize_failure = "HRESULT Call failed with: 0x80010106";
  d.printer_query.join_failure = "HRESULT Call failed with: 0x80010106";
  d.printer_query.printer_names({"A"});
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{"A"});
  const auto calls = d.printer_query.calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "initialize");
  EXPECT_EQ(calls[1], "prepare_thread");
  EXPECT_EQ(calls[2], "connect ROOT\\CIMV2");
  EXPECT_EQ(d.log.str(), "");
}

// WMI fails, the spooler lists two printers: names in its order after one
// line; records with nothing but the name.
TEST(PrinterDiscovery, SpoolerFallback) {
  Discovery d;
  d.printer_query.connect_failure = kConnectFailure;
  d.spooler.names({"Zebra ZD420", "Office Laser"});

  EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"Zebra ZD420", "Office Laser"}));
  EXPECT_EQ(d.log.str(), "Failed to get printers via WMI: " + kConnectFailure + "\n");

  d.log.str("");
  auto details = d.details();
  ASSERT_TRUE(details) << details.error();
  EXPECT_EQ(d.log.str(), "Failed to get printers: " + kConnectFailure + "\n");
  ASSERT_EQ(details.value().size(), 2u);
  for (const PrinterDetails& p : details.value()) {
    EXPECT_EQ(p.driver_name, "Unknown");
    EXPECT_EQ(p.port_name, "Unknown");
    EXPECT_EQ(p.printer_type, std::nullopt);  // not classified on this road, "zebra" or not
    EXPECT_FALSE(p.is_default);
    EXPECT_EQ(p.status, std::nullopt);
    EXPECT_EQ(p.shared, std::nullopt);
    EXPECT_EQ(p.local, std::nullopt);
    EXPECT_EQ(p.network, std::nullopt);
  }
  EXPECT_EQ(details.value()[0].name, "Zebra ZD420");
  // The second call gets exactly the room the first asked for.
  const auto calls = d.spooler.calls();
  EXPECT_EQ(calls[0], "size_listing");
  EXPECT_EQ(calls[1], "fill_listing 25");
}

// Both fail: the names answer the WMI text, the details the spooler's;
// each writes both lines.
TEST(PrinterDiscovery, BothFailWithTheirOwnTexts) {
  struct Case {
    std::optional<uint32_t> first, second;
    std::string spooler_text;
  };
  const std::vector<Case> cases = {
      {1722, std::nullopt, "EnumPrinters first call failed, code: 1722"},
      {5, std::nullopt, "EnumPrinters first call failed, code: 5"},
      {std::nullopt, 1722, "EnumPrinters second call failed, code: 1722"},
      {std::nullopt, 122, "EnumPrinters second call failed, code: 122"},
      {0xFFFFFFFF, std::nullopt, "EnumPrinters first call failed, code: 4294967295"},
  };
  for (const Case& c : cases) {
    Discovery d;
    d.printer_query.connect_failure = kConnectFailure;
    d.spooler.names({"A"});
    d.spooler.first_failure = c.first;
    d.spooler.second_failure = c.second;

    auto names = d.names();
    ASSERT_TRUE(std::holds_alternative<PrinterError>(names));
    EXPECT_EQ(std::get<PrinterError>(names).kind, PrinterErrorKind::kWmi);
    EXPECT_EQ(printer_error_text(std::get<PrinterError>(names)), "WMI Error: " + kConnectFailure);
    EXPECT_EQ(d.log.str(), "Failed to get printers via WMI: " + kConnectFailure + "\n" +
                               "Failed to get printers via WinAPI: " + c.spooler_text + "\n");

    d.log.str("");
    auto details = d.details();
    ASSERT_FALSE(details);
    EXPECT_EQ(details.error(), "WinAPI Error: " + c.spooler_text);
    EXPECT_EQ(d.log.str(), "Failed to get printers: " + kConnectFailure + "\n" +
                               "Failed to get printers via WinAPI: " + c.spooler_text + "\n");
  }
}

// The failure of the wide query is the one reported.
TEST(PrinterDiscovery, SecondQueryFailureIsTheWmiText) {
  Discovery d;
  d.printer_query.answers[FakePrinterQuery::kNarrow].failure = "narrow refused";
  d.printer_query.answers[FakePrinterQuery::kWide].failure = "HRESULT Call failed with: 0x80041001";
  d.spooler.first_failure = 1722;
  auto names = d.names();
  ASSERT_TRUE(std::holds_alternative<PrinterError>(names));
  EXPECT_EQ(std::get<PrinterError>(names).text, "HRESULT Call failed with: 0x80041001");
  expect_released(d.printer_query.calls());
}

TEST(PrinterDiscovery, SpoolerListingEdges) {
  // Nothing to list: the first call succeeds.
  {
    Discovery d;
    d.printer_query.connect_failure = kConnectFailure;
    EXPECT_EQ(names_of(d.names()), std::vector<std::string>{});
    EXPECT_EQ(d.spooler.calls(), std::vector<std::string>{"size_listing"});
  }
  // Room asked for, but none needed.
  {
    Discovery d;
    d.printer_query.connect_failure = kConnectFailure;
    d.spooler.needed_room = 0;
    EXPECT_EQ(names_of(d.names()), std::vector<std::string>{});
    EXPECT_EQ(d.spooler.calls(), std::vector<std::string>{"size_listing"});
  }
  // Records without a name are skipped, empty names kept, bytes that are
  // not UTF-8 repaired.
  {
    Discovery d;
    d.printer_query.connect_failure = kConnectFailure;
    d.spooler.records = {{"A"}, {std::nullopt}, {""}, {std::string("B\xFF" "C")}, {"D"}};
    EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"A", "", "B\uFFFD" "C", "D"}));
  }
}

TEST(PrinterDiscovery, ErrorDisplayTexts) {
  EXPECT_EQ(printer_error_text({PrinterErrorKind::kUnsupportedOs, "x"}), "Unsupported OS: x");
  EXPECT_EQ(printer_error_text({PrinterErrorKind::kWmi, "x"}), "WMI Error: x");
  EXPECT_EQ(printer_error_text({PrinterErrorKind::kWinApi, "x"}), "WinAPI Error: x");
}

TEST(PrinterDiscovery, FailureTextOfTheLayer) {
  EXPECT_EQ(query_failure_text(0x800706BA), "HRESULT Call failed with: 0x800706BA");
  EXPECT_EQ(query_failure_text(0x1), "HRESULT Call failed with: 0x1");
  EXPECT_EQ(query_failure_text(0), "HRESULT Call failed with: 0x0");
}

}  // namespace
}  // namespace vorpin
