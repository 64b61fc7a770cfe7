// The paper a queue prints a label on.
#include "platform/paper_sizes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vorpin {

namespace {

// How far a listed size lies from width x length: its larger side difference.
int32_t distance(const ListedPaper& paper, int32_t width, int32_t length) {
  return std::max(std::abs(paper.width - width), std::abs(paper.length - length));
}

// The nearest listed size within the tolerance, if any.
std::optional<size_t> nearest_within(std::span<const ListedPaper> listed, int32_t width, int32_t length) {
  std::optional<size_t> best;
  for (size_t i = 0; i < listed.size(); ++i) {
    const int32_t d = distance(listed[i], width, length);
    if (d > kListedSizeTolerance) continue;
    if (!best || d < distance(listed[*best], width, length)) best = i;
  }
  return best;
}

// A side within the tolerance of low..high, moved onto the bound it passes.
std::optional<int32_t> onto_range(int32_t side, int32_t low, int32_t high) {
  if (side < low - kListedSizeTolerance || side > high + kListedSizeTolerance) return std::nullopt;
  return std::clamp(side, low, high);
}

// The custom size a label of width x length is printed on: its own, or
// with a side on the bound it passes by no more than the tolerance.
std::optional<std::pair<int32_t, int32_t>> custom_size(std::span<const PaperRange> ranges, int32_t width,
                                                       int32_t length) {
  for (const PaperRange& r : ranges) {
    const auto w = onto_range(width, r.min_width, r.max_width);
    const auto l = onto_range(length, r.min_length, r.max_length);
    if (w && l) return std::pair(*w, *l);
  }
  return std::nullopt;
}

// Hundredths of a mm as millimetres: "57.15", "57.1", "89".
std::string mm_text(int32_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const int32_t rest = std::abs(hundredths % 100);
  if (rest != 0) {
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

// How unlike width x length a listed size is: its side differences together.
int32_t unlikeness(const ListedPaper& paper, int32_t width, int32_t length) {
  return std::abs(paper.width - width) + std::abs(paper.length - length);
}

// "any size from 12.7 x 10 to 24 x 1000 mm", each range after the first
// as "or from ...".
std::string ranges_text(std::span<const PaperRange> ranges) {
  std::string text = "any size";
  for (size_t i = 0; i < ranges.size(); ++i) {
    const PaperRange& r = ranges[i];
    text += i == 0 ? " from " : " or from ";
    text += mm_text(r.min_width) + " x " + mm_text(r.min_length) + " to " + paper_size_text(r.max_width, r.max_length);
  }
  return text;
}

}  // namespace

std::vector<PaperRange> printable_ranges(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges) {
  std::vector<PaperRange> printable(ranges.begin(), ranges.end());
  if (listed.empty()) return printable;
  const int32_t widest = std::max_element(listed.begin(), listed.end(), [](const ListedPaper& a, const ListedPaper& b) {
                           return a.width < b.width;
                         })->width;
  // A range that lies wholly beyond the widest listed size is kept as it
  // is: what the queue lists then says nothing of its head.
  for (PaperRange& r : printable) {
    if (r.min_width <= widest) r.max_width = std::min(r.max_width, widest);
  }
  return printable;
}

PaperChoice choose_paper(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges, int32_t width,
                         int32_t length) {
  using Kind = PaperChoice::Kind;
  if (auto same = nearest_within(listed, width, length)) return {Kind::kListed, *same, false};
  const std::vector<PaperRange> printable = printable_ranges(listed, ranges);
  if (auto size = custom_size(printable, width, length)) return {Kind::kCustom, 0, false, size->first, size->second};
  if (auto turned = nearest_within(listed, length, width)) return {Kind::kListed, *turned, true};
  // The driver would take the label as it stands and print a strip of it:
  // it goes along the paper instead.
  if (custom_size(ranges, width, length)) {
    if (auto size = custom_size(printable, length, width)) return {Kind::kCustom, 0, true, size->first, size->second};
  }
  return {};
}

std::vector<const ListedPaper*> nearest_papers(std::span<const ListedPaper> listed, int32_t width, int32_t length,
                                               size_t count) {
  struct Near {
    const ListedPaper* paper;
    int32_t distance;
  };
  std::vector<Near> all;
  for (const ListedPaper& paper : listed) {
    const bool seen = std::any_of(all.begin(), all.end(), [&](const Near& n) {
      return n.paper->width == paper.width && n.paper->length == paper.length;
    });
    if (seen) continue;
    all.push_back({&paper, std::min(unlikeness(paper, width, length), unlikeness(paper, length, width))});
  }
  std::stable_sort(all.begin(), all.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
  std::vector<const ListedPaper*> nearest;
  for (size_t i = 0; i < all.size() && i < count; ++i) nearest.push_back(all[i].paper);
  return nearest;
}

std::string paper_size_text(int32_t width, int32_t length) {
  return mm_text(width) + " x " + mm_text(length) + " mm";
}

std::string paper_refusal_text(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges,
                               int32_t width, int32_t length) {
  const std::string label = paper_size_text(width, length);
  const std::vector<PaperRange> printable = printable_ranges(listed, ranges);
  std::vector<const ListedPaper*> nearest = nearest_papers(listed, width, length, 4);
  if (nearest.empty()) {
    if (!printable.empty()) return "this printer takes " + ranges_text(printable) + "; " + label + " is outside them";
    return "this printer lists no label size; " + label + " fits none";
  }
  // Smallest first, as a list of sizes reads.
  std::sort(nearest.begin(), nearest.end(), [](const ListedPaper* a, const ListedPaper* b) {
    return a->width != b->width ? a->width < b->width : a->length < b->length;
  });
  std::string sizes;
  for (size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) sizes += i + 1 == nearest.size() ? " and " : ", ";
    sizes += mm_text(nearest[i]->width) + " x " + mm_text(nearest[i]->length) + " mm";
  }
  sizes += printable.empty() ? " labels" : " labels or " + ranges_text(printable);
  return "this printer takes " + sizes + "; " + label + " fits none of them";
}

PaperMargins margins_on_label(const PaperMargins& on_paper, bool turned) {
  if (!turned) return on_paper;
  // The label's top along the paper's right: its left along the paper's top.
  return PaperMargins{.left = on_paper.top, .top = on_paper.right, .right = on_paper.bottom, .bottom = on_paper.left};
}

}  // namespace vorpin
