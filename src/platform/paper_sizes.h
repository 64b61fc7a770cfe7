// The paper a queue prints a label on, from what the queue lists: a size it
// lists within 1 mm a side (as it stands or turned a quarter), else its
// custom sizes; the sizes nearest to one it takes neither way; and the
// band of the label its printer leaves unprinted. Lengths in hundredths of
// a mm. No printing system behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorpin {

// The unprintable edges of a paper as it is listed.
struct PaperMargins {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A fixed size a queue lists, with the margins its printer keeps on it.
struct ListedPaper {
  int32_t width = 0, length = 0;
  PaperMargins margins;
};

// A range of custom sizes a queue takes.
struct PaperRange {
  int32_t min_width = 0, max_width = 0, min_length = 0, max_length = 0;
};

// The paper a label is printed on: its size as the queue lists it (the
// label's own for a custom size), whether the label lies on it turned a
// quarter, and the margins the printer keeps on it, as listed.
struct PrintedPaper {
  int32_t width = 0, length = 0;
  bool turned = false;
  PaperMargins margins;
};

// The most a listed size may differ a side from a label printed on it.
inline constexpr int32_t kListedSizeTolerance = 100;

// How a label of some size is printed on a queue.
struct PaperChoice {
  enum class Kind { kListed, kCustom, kRefused } kind = Kind::kRefused;
  // kListed: the size (index into the listed sizes), and whether the label
  // lies on it turned a quarter (its width along the size's length).
  size_t listed = 0;
  bool turned = false;
};

// Where a label of width x length goes: a listed size within the tolerance
// as it stands, the nearest first (the scheduler prefers it even to a
// custom size); else a custom range holding it; else a listed size within
// the tolerance turned a quarter; else refused.
PaperChoice choose_paper(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges, int32_t width,
                         int32_t length);

// The listed sizes nearest to width x length (either way round, by their
// side differences together), at most `count`, nearest first, each size
// once however often it is listed.
std::vector<const ListedPaper*> nearest_papers(std::span<const ListedPaper> listed, int32_t width, int32_t length,
                                               size_t count);

// "57.15 x 31.75 mm", "89 x 28 mm": hundredths dropped where they are 0.
std::string paper_size_text(int32_t width, int32_t length);

// Why a label of that size is not printed: "this printer takes 54 x 25 mm,
// 57.15 x 31.75 mm and 89 x 28 mm labels; 120 x 40 mm fits none of them",
// with the nearest listed sizes; without any, that it takes no size that
// near.
std::string paper_refusal_text(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges,
                               int32_t width, int32_t length);

// The margins of a listed size as they lie on the label: the same, or, for
// a label turned onto it, turned back. A turned label lies on the paper as
// the scheduler turns a page that is wider than the paper: its top edge
// along the paper's right edge.
PaperMargins margins_on_label(const PaperMargins& on_paper, bool turned);

}  // namespace vorpin
