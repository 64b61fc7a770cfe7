// Printer discovery through the fake listings: the queues' facts, the
// second try for every attribute, the fallback to the plain name listing,
// the diagnostic lines and the texts made from the listings' failures.
#include <gtest/gtest.h>

#include <sstream>

#include "fake_discovery_layers.h"
#include "printers/discovery.h"

namespace vorpin {
namespace {

using testing::FakeQueueListing;
using testing::FakeQueueNameListing;
using testing::named_queue;

// Calls the two discovery functions directly and checks what they return, what they log and which
// calls reach the fakes. The path under test connects, lists the queues' facts, tries every
// attribute on the same connection if that fails, and closes it. The name listing is asked only
// when the queue listing has failed as a whole, and an empty list of queues is no failure. Log and
// recorded calls add up over one Discovery object, so a test that runs discovery twice either
// expects both runs or clears the log in between.
const std::string kUnreachableText = "cannot reach the print scheduler";

// Discovery over the two fakes, with its log.
struct Discovery {
  FakeQueueListing queues;
  FakeQueueNameListing names_listing;
  std::ostringstream log;

  // Hands out pointers to the members, so fakes changed after an earlier run take effect in the
  // next one.
  PlatformServices services() {
    PlatformServices s;
    s.queues = &queues;
    s.queue_names = &names_listing;
    return s;
  }
  // The names fail with a PrinterError, whose kind and text can be checked apart; the details fail
  // with the finished text, prefix included.
  std::variant<std::vector<std::string>, PrinterError> names() { return collect_printer_names(services(), log); }
  Result<std::vector<PrinterDetails>> details() { return list_printer_details(services(), log); }
};

// Unwraps the names. An error is recorded as a non-fatal failure and gives an empty list, so the
// test goes on but cannot pass, even where an empty list is expected.
std::vector<std::string> names_of(const std::variant<std::vector<std::string>, PrinterError>& r) {
  if (auto* e = std::get_if<PrinterError>(&r)) {
    ADD_FAILURE() << printer_error_text(*e);
    return {};
  }
  return std::get<std::vector<std::string>>(r);
}

// Every connection the listing handed out was closed.
void expect_closed(const std::vector<std::string>& calls) {
  // Holds only where connecting succeeds: a failed attempt is recorded as "connect" too and has no
  // close to match it.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "close connection"),
            std::count(calls.begin(), calls.end(), "connect"));
}

TEST(PrinterDiscovery, ReadsTheQueuesInOrder) {
  Discovery d;
  QueueFacts shop = named_queue("Shop POS-80");
  shop.driver_name = "Generic / Text Only";
  shop.port = "usb://Generic/Text";
  shop.is_default = true;
  shop.status = QueueStatus::kIdle;
  shop.shared = false;
  shop.network = false;
  QueueFacts padded = named_queue(" padded name ");
  padded.status = QueueStatus::kOffline;
  d.queues.queues({shop, padded});

  auto details = d.details();
  // Fatal on failure, because the lines below read the value.
  ASSERT_TRUE(details) << details.error();
  ASSERT_EQ(details.value().size(), 2u);
  const PrinterDetails& a = details.value()[0];
  EXPECT_EQ(a.name, "Shop POS-80");
  EXPECT_EQ(a.driver_name, "Generic / Text Only");
  EXPECT_EQ(a.port_name, "usb://Generic/Text");
  // The kind is no fact of the queue but is worked out from its names; "pos" in the lower-cased
  // name is enough for a receipt printer.
  EXPECT_EQ(a.printer_type, "receipt");
  EXPECT_TRUE(a.is_default);
  EXPECT_EQ(a.status, "Idle");
  EXPECT_EQ(a.shared, false);
  // Derived from the network fact by negation: network false gives local true.
  EXPECT_EQ(a.local, true);
  EXPECT_EQ(a.network, false);
  // Absent facts: the record's defaults; the name keeps its blanks.
  const PrinterDetails& b = details.value()[1];
  EXPECT_EQ(b.name, " padded name ");
  EXPECT_EQ(b.driver_name, "Unknown");
  EXPECT_EQ(b.port_name, "Unknown");
  EXPECT_FALSE(b.is_default);
  EXPECT_EQ(b.status, "Offline");
  EXPECT_EQ(b.shared, std::nullopt);
  // Without a network fact there is nothing to negate, so local stays absent and does not become
  // true.
  EXPECT_EQ(b.local, std::nullopt);
  EXPECT_EQ(b.network, std::nullopt);

  EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"Shop POS-80", " padded name "}));
  EXPECT_EQ(d.log.str(), "");
  // A queue listing that succeeds leaves the name listing unasked.
  EXPECT_EQ(d.names_listing.calls(), std::vector<std::string>{});
  // Two runs make two connections, as none is kept for the next run. The facts were listed without
  // failure, so no request for every attribute appears.
  EXPECT_EQ(d.queues.calls(), (std::vector<std::string>{"connect", "list_queues facts", "close connection",
                                                        "connect", "list_queues facts", "close connection"}));
}

TEST(PrinterDiscovery, DropsQueuesWithoutAUsableName) {
  Discovery d;
  // The name is absent here, not empty; a driver name does not save the queue.
  QueueFacts nameless;
  nameless.driver_name = "no name";
  // Absent, empty and all-blank names are dropped, the ideographic space counting as a blank. A
  // name with other characters between its blanks is kept untrimmed.
  d.queues.queues({nameless, named_queue(""), named_queue(" \t\u3000"), named_queue("Kept")});
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{"Kept"});
  auto details = d.details();
  ASSERT_TRUE(details);
  ASSERT_EQ(details.value().size(), 1u);
  EXPECT_EQ(details.value()[0].name, "Kept");
}

TEST(PrinterDiscovery, NoQueuesIsAnEmptyListWithoutTheNameListing) {
  Discovery d;
  d.queues.queues({});
  // This name would turn up in the results if an empty queue listing led to the fallback.
  d.names_listing.names = {"never asked"};
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{});
  auto details = d.details();
  ASSERT_TRUE(details);
  EXPECT_TRUE(details.value().empty());
  EXPECT_EQ(d.log.str(), "");
  EXPECT_TRUE(d.names_listing.calls().empty());
}

TEST(PrinterDiscovery, StatusTexts) {
  // An absent status stays absent, while kUnknown is a status of its own with the text "Unknown".
  const std::vector<std::pair<std::optional<QueueStatus>, std::optional<std::string>>> cases = {
      {std::nullopt, std::nullopt},          {QueueStatus::kIdle, "Idle"},       {QueueStatus::kPrinting, "Printing"},
      {QueueStatus::kStopped, "Stopped Printing"}, {QueueStatus::kOffline, "Offline"}, {QueueStatus::kUnknown, "Unknown"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(printer_status_text(status), text) << text.value_or("none");
}

// The listing's failure records as the texts the user reads.
TEST(PrinterDiscovery, FailureTexts) {
  // A text given to unreachable() replaces the default text as a whole. For a wrong type, the fact
  // gives the property and the expected type, and the value gives the rest: kPort with -1 reads
  // "property `PortName`: invalid type: integer `-1`, expected a string".
  const std::vector<std::pair<QueueFailure, std::string>> queue_cases = {
      {QueueFailure::unreachable(), "cannot reach the print scheduler"},
      {QueueFailure::unreachable("cannot reach the print scheduler: /run/cups.sock: No such file or directory"),
       "cannot reach the print scheduler: /run/cups.sock: No such file or directory"},
      {QueueFailure::refused(), "the print scheduler refused the printer listing"},
      {QueueFailure::wrong_type(QueueFact::kName, int64_t{5}),
       "property `Name`: invalid type: integer `5`, expected a string"},
      {QueueFailure::wrong_type(QueueFact::kDriverName, true),
       "property `DriverName`: invalid type: boolean `true`, expected a string"},
      {QueueFailure::wrong_type(QueueFact::kPort, int64_t{-1}),
       "property `PortName`: invalid type: integer `-1`, expected a string"},
      {QueueFailure::wrong_type(QueueFact::kStatus, std::string("idle")),
       "property `PrinterStatus`: invalid type: string \"idle\", expected an unsigned 32-bit integer"},
      {QueueFailure::wrong_type(QueueFact::kShared, std::string("true")),
       "property `Shared`: invalid type: string \"true\", expected a boolean"},
  };
  for (const auto& [failure, text] : queue_cases) EXPECT_EQ(queue_failure_text(failure), text);

  // The status number appears only in the text of kRefused, in hexadecimal; the other two kinds
  // ignore it.
  const std::vector<std::pair<NameListingFailure, std::string>> name_cases = {
      {{NameListingFailureKind::kUnreachable, 0, {}}, "cannot reach the print scheduler"},
      {{NameListingFailureKind::kDenied, 0, {}}, "the print scheduler refused access to its destinations"},
      {{NameListingFailureKind::kRefused, 0x500, {}}, "the print scheduler refused to list its destinations (IPP status 0x500)"},
  };
  for (const auto& [failure, text] : name_cases) EXPECT_EQ(name_listing_failure_text(failure), text);

  // The kind picks the prefix, and the text follows it unchanged.
  EXPECT_EQ(printer_error_text({PrinterErrorKind::kQueues, "x"}), "CUPS Error: x");
  EXPECT_EQ(printer_error_text({PrinterErrorKind::kQueueNames, "x"}), "CUPS destinations Error: x");
}

// The listing of the facts failing makes the listing of every attribute
// run on the same connection, silently.
TEST(PrinterDiscovery, EveryAttributeWhenTheFactsFail) {
  // The kind of failure makes no difference: a lost connection, a refusal and a wrong type each
  // lead to the second listing.
  for (const QueueFailure& first : {QueueFailure::unreachable("connection lost"), QueueFailure::refused(),
                                    QueueFailure::wrong_type(QueueFact::kStatus, std::string("idle"))}) {
    Discovery d;
    d.queues.answers[QueueRequest::kFacts].failure = first;
    d.queues.answers[QueueRequest::kAllAttributes].queues = {named_queue("A"), named_queue("B")};
    EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"A", "B"})) << queue_failure_text(first);
    // The first failure leaves no trace in the log once the second listing succeeds.
    EXPECT_EQ(d.log.str(), "");
    // One connect and one close enclose both listings.
    EXPECT_EQ(d.queues.calls(), (std::vector<std::string>{"connect", "list_queues facts", "list_queues all attributes",
                                                          "close connection"}));
  }
}

// A fact of the wrong type in both listings: discovery falls back.
TEST(PrinterDiscovery, WrongTypeInBothListingsFallsBackToTheNames) {
  Discovery d;
  const QueueFailure wrong = QueueFailure::wrong_type(QueueFact::kName, int64_t{5});
  d.queues.answers[QueueRequest::kFacts].failure = wrong;
  d.queues.answers[QueueRequest::kAllAttributes].failure = wrong;
  d.names_listing.names = {"A"};
  EXPECT_EQ(names_of(d.names()), std::vector<std::string>{"A"});
  // Two listings failed, yet one line is written, for the queue listing as a whole.
  EXPECT_EQ(d.log.str(),
            "Failed to get printers via CUPS: property `Name`: invalid type: integer `5`, expected a string\n");
  // The connection has to be closed on the failing path as well, before or after the fallback.
  expect_closed(d.queues.calls());
}

// The queue listing fails, the name listing lists two printers: names in
// its order after one line; records with nothing but the name.
TEST(PrinterDiscovery, NameListingFallback) {
  Discovery d;
  d.queues.connect_failure = QueueFailure::unreachable();
  d.names_listing.names = {"Zebra ZD420", "Office Laser"};

  EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"Zebra ZD420", "Office Laser"}));
  EXPECT_EQ(d.log.str(), "Failed to get printers via CUPS: " + kUnreachableText + "\n");

  // Clears the line of the first run so that the next comparison sees the second run alone.
  d.log.str("");
  auto details = d.details();
  ASSERT_TRUE(details) << details.error();
  // The details start their line differently from the names, though the failure is the same.
  EXPECT_EQ(d.log.str(), "Failed to get printers: " + kUnreachableText + "\n");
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
  // No connection, no listing: the connect alone was tried.
  EXPECT_EQ(d.queues.calls(), (std::vector<std::string>{"connect", "connect"}));
}

// Both fail: the names answer the queue listing's text, the details the
// name listing's; each writes both lines.
TEST(PrinterDiscovery, BothFailWithTheirOwnTexts) {
  const std::vector<std::pair<NameListingFailure, std::string>> cases = {
      {{NameListingFailureKind::kUnreachable, 0, {}}, "cannot reach the print scheduler"},
      {{NameListingFailureKind::kDenied, 0, {}}, "the print scheduler refused access to its destinations"},
  };
  for (const auto& [failure, text] : cases) {
    Discovery d;
    d.queues.connect_failure = QueueFailure::unreachable();
    // Names set beside a failure show that the failure wins and none of them reaches the result.
    d.names_listing.names = {"A"};
    d.names_listing.failure = failure;

    auto names = d.names();
    ASSERT_TRUE(std::holds_alternative<PrinterError>(names));
    // The error keeps the kind of the queue listing, although the name listing was the last to
    // fail.
    EXPECT_EQ(std::get<PrinterError>(names).kind, PrinterErrorKind::kQueues);
    EXPECT_EQ(printer_error_text(std::get<PrinterError>(names)), "CUPS Error: " + kUnreachableText);
    // The lines follow the order of the attempts: queue listing first, then name listing.
    EXPECT_EQ(d.log.str(), "Failed to get printers via CUPS: " + kUnreachableText + "\n" +
                               "Failed to get printers via the CUPS destinations: " + text + "\n");

    d.log.str("");
    auto details = d.details();
    ASSERT_FALSE(details);
    // In the denied case the two functions differ visibly: the details report the refused access,
    // while the names still report the unreachable scheduler.
    EXPECT_EQ(details.error(), "CUPS destinations Error: " + text);
    EXPECT_EQ(d.log.str(), "Failed to get printers: " + kUnreachableText + "\n" +
                               "Failed to get printers via the CUPS destinations: " + text + "\n");
  }
}

// The failure of the second listing is the one reported.
TEST(PrinterDiscovery, SecondListingFailureIsTheText) {
  Discovery d;
  // A text of its own, so that it would be recognised if the first failure were reported by
  // mistake.
  d.queues.answers[QueueRequest::kFacts].failure = QueueFailure::unreachable("first listing lost");
  d.queues.answers[QueueRequest::kAllAttributes].failure = QueueFailure::refused();
  d.names_listing.failure = NameListingFailure{NameListingFailureKind::kUnreachable, 0, {}};
  auto names = d.names();
  ASSERT_TRUE(std::holds_alternative<PrinterError>(names));
  // The stored text has no prefix; printer_error_text adds it.
  EXPECT_EQ(std::get<PrinterError>(names).text, "the print scheduler refused the printer listing");
  expect_closed(d.queues.calls());
}

// Nothing to list is an empty list; empty names stay, bytes that are not
// UTF-8 are repaired.
TEST(PrinterDiscovery, NameListingEdges) {
  {
    Discovery d;
    d.queues.connect_failure = QueueFailure::unreachable();
    // Neither names nor a failure are set, so the fallback succeeds with nothing and no error is
    // made of it.
    EXPECT_EQ(names_of(d.names()), std::vector<std::string>{});
    EXPECT_EQ(d.names_listing.calls(), std::vector<std::string>{"list_queue_names"});
  }
  {
    Discovery d;
    d.queues.connect_failure = QueueFailure::unreachable();
    // The literal is split after \xFF because a hex escape takes every hex digit that follows, and
    // "C" is one.
    d.names_listing.names = {"A", "", std::string("B\xFF" "C"), "D"};
    // The empty name stays in its place, unlike in the queue listing, which drops it. The single
    // bad byte becomes one U+FFFD, and its neighbours are untouched.
    EXPECT_EQ(names_of(d.names()), (std::vector<std::string>{"A", "", "B\uFFFD" "C", "D"}));
  }
}

}  // namespace
}  // namespace vorpin
