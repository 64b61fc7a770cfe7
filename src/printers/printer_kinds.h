// The kinds of printer, told by keywords in a printer's name and driver
// name, and the keyword lists by which the printer names are filtered. The
// two sets of lists differ on purpose: "zebra" makes a printer a receipt
// printer, yet passes it through the label filter.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorpin {

// "receipt", "label" or "office" for a printer, or none when no keyword of
// any kind is found in its name or driver name (case-folded, substrings).
std::optional<std::string> classify_printer(std::string_view name, std::string_view driver_name);

// The keywords a filter value selects: "usb", "label", "thermal" or
// "receipt" after full lower-casing, taken as a whole. None for any other
// value: the names are then not filtered.
std::optional<std::span<const std::string_view>> filter_keywords(std::string_view printer_type);

// Whether a name passes a filter: its lower-cased form holds one of the
// keywords.
bool name_passes_filter(std::string_view name, std::span<const std::string_view> keywords);

}  // namespace vorpin
