// The paper a queue prints a label on.
#include "platform/paper_sizes.h"

#include <algorithm>
#include <cstdlib>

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

bool in_range(std::span<const PaperRange> ranges, int32_t width, int32_t length) {
  return std::any_of(ranges.begin(), ranges.end(), [&](const PaperRange& r) {
    return width >= r.min_width && width <= r.max_width && length >= r.min_length && length <= r.max_length;
  });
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

}  // namespace

PaperChoice choose_paper(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges, int32_t width,
                         int32_t length) {
  if (auto same = nearest_within(listed, width, length)) return {PaperChoice::Kind::kListed, *same, false};
  if (in_range(ranges, width, length)) return {PaperChoice::Kind::kCustom};
  if (auto turned = nearest_within(listed, length, width)) return {PaperChoice::Kind::kListed, *turned, true};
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
  std::vector<const ListedPaper*> nearest = nearest_papers(listed, width, length, 4);
  if (nearest.empty()) {
    if (!ranges.empty()) {
      const PaperRange& r = ranges.front();
      return "this printer takes labels from " + paper_size_text(r.min_width, r.min_length) + " to " +
             paper_size_text(r.max_width, r.max_length) + "; " + label + " is outside them";
    }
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
  return "this printer takes " + sizes + " labels; " + label + " fits none of them";
}

PaperMargins margins_on_label(const PaperMargins& on_paper, bool turned) {
  if (!turned) return on_paper;
  // The label's top along the paper's right: its left along the paper's top.
  return PaperMargins{.left = on_paper.top, .top = on_paper.right, .right = on_paper.bottom, .bottom = on_paper.left};
}

}  // namespace vorpin
