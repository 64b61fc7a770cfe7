// Printer kinds and the name filter, through the fake queue listing (queue
// names of a real scheduler cannot hold spaces), and the Unicode rules the
// names are compared by.
#include <gtest/gtest.h>

#include <sstream>

#include "fake_discovery_layers.h"
#include "printers/discovery.h"
#include "test_support.h"
#include "base/unicode_text.h"

namespace vorpin {
namespace {

using testing::FakeQueueListing;
using testing::FakeQueueNameListing;
using testing::Harness;

struct KindCase {
  std::string name;
  std::optional<std::string> driver;  // none: the queue has no driver name
  std::optional<std::string> kind;
};

// The kinds as discovery assigns them to the listed queues.
TEST(PrinterKinds, ClassifiesByNameAndDriverName) {
  const std::vector<KindCase> cases = {
      {"EPSON TM-T88V Receipt", std::nullopt, "receipt"},
      {"EPSON ET-2850 Series", "EPSON ET-2850 Series", "receipt"},  // epson wins over an office inkjet
      {"Front desk", "epson inkjet", "receipt"},                   // the driver name alone
      {"Zebra ZD420", std::nullopt, "receipt"},                    // receipt list before label list
      {"Brother QL-820NWB", std::nullopt, "label"},
      {"DYMO LabelWriter 450", std::nullopt, "label"},
      {"Brother HL-L2350DW series", "Brother Laser Driver", "label"},  // office never reached
      {"HP LaserJet Pro M404dn", std::nullopt, "office"},
      {"Canon PIXMA G3010", std::nullopt, "office"},
      {"Microsoft Print to PDF", "Microsoft Print To PDF", std::nullopt},
      {"TM T20", std::nullopt, "receipt"},  // "tm " with its blank
      {"TMT20", std::nullopt, std::nullopt},
      {"Purpose", std::nullopt, "receipt"},     // "pos" inside a word
      {"Shelf", "Purpose", "receipt"},
      {"ARGOX OS-214", std::nullopt, "receipt"},
      {"Plain", std::nullopt, std::nullopt},  // "Unknown" holds no keyword
      {"Plain", "Generic 80MM", "receipt"},
      // Full Unicode lower-casing: the Kelvin sign becomes k; capital I with
      // dot above becomes i and a combining dot, which "inkjet" does not match.
      {"TIC\u212AET 1", std::nullopt, "receipt"},
      {"\u0130NKJET 1", std::nullopt, std::nullopt},
      {"OFFICE LASER", std::nullopt, "office"},
      {"\uFF2C\uFF21\uFF22\uFF25\uFF2C", std::nullopt, std::nullopt},  // fullwidth LABEL stays fullwidth
  };
  std::vector<QueueFacts> queues;
  for (const auto& c : cases) {
    QueueFacts queue = testing::named_queue(c.name);
    queue.driver_name = c.driver;
    queues.push_back(queue);
  }
  FakeQueueListing listing;
  listing.queues(queues);
  auto printers = read_queue_records(&listing);
  ASSERT_TRUE(printers) << printers.error();
  ASSERT_EQ(printers.value().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(printers.value()[i].printer_type, cases[i].kind) << cases[i].name;
    EXPECT_EQ(printers.value()[i].driver_name, cases[i].driver.value_or("Unknown")) << cases[i].name;
  }
}

struct FilterCase {
  std::vector<std::string> names;
  std::string printer_type;
  std::vector<std::string> kept;
};

// filter_printers end to end: the command, discovery through the fake
// listing, the filter's own lists.
TEST(PrinterFilter, KeepsTheNamesOfTheNamedList) {
  const std::vector<std::string> three = {"Office Laser 1", "Shop POS-80", "USB Label Maker"};
  const std::vector<FilterCase> cases = {
      {three, "USB", {"USB Label Maker"}},
      {three, "label", {"USB Label Maker"}},
      {three, "receipt", {"Shop POS-80"}},
      {three, "THERMAL", {"Shop POS-80"}},
      {three, "office", three},  // no filter of that name
      {three, "labels", three},
      {three, " usb", three},  // nothing is trimmed
      {three, "", three},
      {three, "RECE\u0130PT", three},       // full lower-casing gives "recei\u0307pt"
      {three, "\uFF35\uFF33\uFF22", three},  // fullwidth USB
      {{"Composer 2", "Restart Unit", "Desk"}, "receipt", {"Composer 2", "Restart Unit"}},
      {{"Desk TM 20", "Desk TM20", "Desk TM"}, "receipt", {"Desk TM 20"}},
      // The filter lists are not the kinds' lists.
      {{"Zebra ZD420", "Argox X-1000"}, "label", {"Zebra ZD420"}},
      {{"Zebra ZD420", "Argox X-1000"}, "receipt", {}},
      {{"sHoP pOs", "TIC\u212AET"}, "Receipt", {"sHoP pOs", "TIC\u212AET"}},  // kept as spelled
      {{}, "usb", {}},
  };
  for (const auto& c : cases) {
    FakeQueueListing listing;
    listing.queue_names(c.names);
    PlatformServices services;
    services.queues = &listing;
    Harness h(services);
    auto out = h.call("filter_printers", CallBody::from_json(json{{"printerType", c.printer_type}}));
    ASSERT_TRUE(out.ok) << out.text;
    EXPECT_EQ(json::parse(out.text), json(c.kept)) << "printerType " << c.printer_type;
  }
}

// Discovery's failure wins over any filter value, with the listing's text.
TEST(PrinterFilter, FailsAsTheListDoes) {
  FakeQueueListing listing;
  listing.connect_failure = QueueFailure::unreachable();
  FakeQueueNameListing names;
  names.failure = NameListingFailure{NameListingFailureKind::kUnreachable, 0, {}};
  PlatformServices services;
  services.queues = &listing;
  services.queue_names = &names;
  Harness h(services);
  const auto list = h.call("list_printers", CallBody::from_json(json::object()));
  ASSERT_FALSE(list.ok);
  EXPECT_EQ(list.text, "CUPS Error: cannot reach the print scheduler");
  for (const char* type : {"usb", "label", "anything"}) {
    const auto filtered = h.call("filter_printers", CallBody::from_json(json{{"printerType", type}}));
    EXPECT_FALSE(filtered.ok);
    EXPECT_EQ(filtered.text, list.text) << type;
  }
}

TEST(UnicodeText, LowerCasesByTheFullMapping) {
  EXPECT_EQ(to_lower_full("EPSON TM-T88V"), "epson tm-t88v");
  EXPECT_EQ(to_lower_full("\u0130"), "i\u0307");
  EXPECT_EQ(to_lower_full("\u212A"), "k");
  EXPECT_EQ(to_lower_full("\u039F\u03A3"), "\u03BF\u03C2");  // final sigma
  EXPECT_EQ(to_lower_full("\u03A3"), "\u03C3");              // no letter before it: not final
  EXPECT_EQ(to_lower_full(""), "");
  EXPECT_EQ(to_lower_full("A\xFF"), "a\uFFFD");
}

TEST(UnicodeText, TrimsWhiteSpaceOnly) {
  EXPECT_EQ(trim_white_space(" \t Shop POS-80 \n"), "Shop POS-80");
  EXPECT_EQ(trim_white_space("\u3000\u00A0\u0085Label\u2029"), "Label");  // ideographic, no-break, NEL, paragraph
  EXPECT_EQ(trim_white_space("\u200BLabel"), "\u200BLabel");             // zero width space is not White_Space
  EXPECT_EQ(trim_white_space(" a b "), "a b");
  EXPECT_EQ(trim_white_space(" \u2003 "), "");
  EXPECT_EQ(trim_white_space("\xFF "), "\xFF");
}

TEST(UnicodeText, RepairsBytesThatAreNotUtf8) {
  EXPECT_EQ(utf8_lossy("Label"), "Label");
  EXPECT_EQ(utf8_lossy("a\xFF" "b"), "a\uFFFD" "b");
  EXPECT_EQ(utf8_lossy("\xC3("), "\uFFFD(");
  EXPECT_EQ(utf8_lossy("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // an encoded lone surrogate
  EXPECT_EQ(utf8_lossy(""), "");
}

}  // namespace
}  // namespace vorpin
