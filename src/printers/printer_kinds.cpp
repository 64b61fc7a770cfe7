// The kinds of printer and the filter keyword lists.
#include "printers/printer_kinds.h"

#include <algorithm>
#include <array>

#include "base/unicode_text.h"

namespace vorpin {

namespace {

using namespace std::string_view_literals;

// Classification lists, tested in this order; the first keyword found in
// the name or the driver name decides.
constexpr std::array kReceiptKinds = {
    "thermal"sv, "receipt"sv, "pos"sv,    "esc/pos"sv, "ticket"sv, "tm-"sv,  "tm "sv,  "epson"sv,
    "bixolon"sv, "star"sv,    "citizen"sv, "zebra"sv,  "argox"sv,  "80mm"sv, "58mm"sv, "thermal printer"sv,
};
constexpr std::array kLabelKinds = {
    "label"sv, "dymo"sv, "zebra"sv, "brother"sv, "barcode"sv, "ql-"sv, "pt-"sv, "label printer"sv, "labelwriter"sv,
};
constexpr std::array kOfficeKinds = {
    "laserjet"sv, "deskjet"sv, "officejet"sv, "pixma"sv, "imageclass"sv,
    "laser"sv,    "inkjet"sv,  "multifunction"sv, "mfp"sv,
};

struct KindList {
  std::string_view kind;
  std::span<const std::string_view> keywords;
};
constexpr std::array<KindList, 3> kKinds = {{
    {"receipt", kReceiptKinds},
    {"label", kLabelKinds},
    {"office", kOfficeKinds},
}};

// Filter lists, the filter's own.
constexpr std::array kUsbFilter = {"usb"sv};
constexpr std::array kLabelFilter = {
    "label"sv, "dymo"sv, "zebra"sv, "brother"sv, "ql-"sv, "pt-"sv, "labelwriter"sv, "barcode"sv,
};
constexpr std::array kReceiptFilter = {
    "thermal"sv, "receipt"sv, "pos"sv,  "esc/pos"sv, "ticket"sv, "tm-"sv, "tm "sv,
    "epson"sv,   "bixolon"sv, "star"sv, "citizen"sv, "80mm"sv,   "58mm"sv,
};

// Whether the lower-cased text holds one of the keywords.
bool holds_any(std::string_view lower, std::span<const std::string_view> keywords) {
  return std::any_of(keywords.begin(), keywords.end(),
                     [&](std::string_view k) { return lower.find(k) != std::string_view::npos; });
}

}  // namespace

// Receipt, label, office: the first list with a keyword in either text wins.
std::optional<std::string> classify_printer(std::string_view name, std::string_view driver_name) {
  const std::string lower_name = to_lower_full(name);
  const std::string lower_driver = to_lower_full(driver_name);
  for (const KindList& list : kKinds) {
    for (std::string_view keyword : list.keywords) {
      if (lower_name.find(keyword) != std::string::npos || lower_driver.find(keyword) != std::string::npos) {
        return std::string(list.kind);
      }
    }
  }
  return std::nullopt;
}

// Matches the whole lower-cased value, untrimmed, against the four names.
std::optional<std::span<const std::string_view>> filter_keywords(std::string_view printer_type) {
  const std::string lower = to_lower_full(printer_type);
  if (lower == "usb") return std::span<const std::string_view>(kUsbFilter);
  if (lower == "label") return std::span<const std::string_view>(kLabelFilter);
  if (lower == "thermal" || lower == "receipt") return std::span<const std::string_view>(kReceiptFilter);
  return std::nullopt;
}

// Tests the lower-cased name alone.
bool name_passes_filter(std::string_view name, std::span<const std::string_view> keywords) {
  return holds_any(to_lower_full(name), keywords);
}

}  // namespace vorpin
