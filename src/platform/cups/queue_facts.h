// What a queue reports of itself that printing relies on, asked with one
// Get-Printer-Attributes request, and what follows from it: the paper a
// label is printed on with its margins, media names and sizes, and the
// queue's resolution.
#pragma once

#include <cups/cups.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cups/cups_client.h"
#include "platform/paper_sizes.h"
#include "platform/print_failure.h"

namespace vorpin::cups {

// A range of sizes, hundredths of a mm.
struct SizeRange {
  int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

// The unprintable edges of a paper, hundredths of a mm.
using Margins = PaperMargins;

// A size of media-col-database (a range for custom sizes) and its margins.
struct ListedMargins {
  SizeRange size;
  Margins margins;
};

// What a queue reports of itself that printing relies on.
struct QueueFacts {
  bool reports_sizes = false;                     // media-size-supported given
  std::vector<SizeRange> custom_ranges;           // its ranges
  std::vector<std::pair<int32_t, int32_t>> sizes; // its fixed sizes
  std::vector<std::string> media_names;           // media-supported
  std::vector<ListedMargins> listed_margins;      // media-col-database
  int32_t resolution_x = 0, resolution_y = 0;     // printer-resolution-default, dpi; 0 if none
  std::string media_default;                      // media-default
  int orientation_default = 0;                    // orientation-requested-default
};

// Asks the scheduler for the queue's facts.
PrintResult<QueueFacts> query_queue(http_t* http, const cups_dest_t& dest);

// The paper a label of that size (hundredths of a mm) is printed on
// (choose_paper): a size the queue lists within 1 mm a side, with the name
// it lists it by, else a custom size, else a listed size within 1 mm
// turned, else a custom size turned; nullopt when it takes none of them.
// A custom size keeps the margins of its driver's custom size when the
// queue has a PPD, else of the media-col-database range holding it; a
// listed size those the queue lists for it. A queue that reports no sizes
// takes any, without margins.
std::optional<PrintedPaper> printed_paper(http_t* http, const cups_dest_t& dest, const QueueFacts& facts,
                                          int32_t width_hmm, int32_t length_hmm);

// Whether the queue takes a label of that size (hundredths of a mm): on a
// listed size within 1 mm a side or a custom size, either way round
// (choose_paper). A queue that reports no sizes takes any.
bool queue_takes_size(const QueueFacts& facts, int32_t width_hmm, int32_t length_hmm);

// Why the queue does not take a label of that size, naming the sizes
// nearest to it that it lists and the custom sizes it prints.
std::string size_refusal(const QueueFacts& facts, int32_t width_hmm, int32_t length_hmm);

// A paper size from a media name (PWG, PPD or "Custom.WxHmm"), hundredths of a mm.
std::optional<std::pair<int32_t, int32_t>> media_size(std::string_view media);

// "Custom.50.2x30mm" for a size in tenths of a mm.
std::string custom_media_name(int32_t width_tenths, int32_t length_tenths);

// A resolution option value ("203dpi", "300x600dpi", "118dpcm") in dpi.
std::optional<std::pair<int32_t, int32_t>> parse_resolution(std::string_view text);

}  // namespace vorpin::cups
