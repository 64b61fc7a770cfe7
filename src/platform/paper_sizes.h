// The paper a queue prints a label on, from what the queue lists: a size it
// lists within 1 mm a side (as it stands or turned a quarter), else its
// custom sizes (a side within 1 mm of their bounds on the bound); the sizes
// nearest to one it takes neither way; and the band of the label its
// printer leaves unprinted. Lengths in hundredths of a mm. No printing
// system behind it.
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

// A fixed size a queue lists, with the margins its printer keeps on it and
// the name it lists it by (empty when it names none).
struct ListedPaper {
  int32_t width = 0, length = 0;
  PaperMargins margins;
  std::string name;
};

// A range of custom sizes a queue takes.
struct PaperRange {
  int32_t min_width = 0, max_width = 0, min_length = 0, max_length = 0;
};

// The paper a label is printed on: its size as the queue lists it (a
// custom size as the job asks for it), whether the label lies on it turned
// a quarter, the margins the printer keeps on it, as listed, and the name
// of the listed size (empty for a custom size).
struct PrintedPaper {
  int32_t width = 0, length = 0;
  bool turned = false;
  PaperMargins margins;
  std::string name;
};

// The most a listed size may differ a side from a label printed on it.
inline constexpr int32_t kListedSizeTolerance = 100;

// How a label of some size is printed on a queue.
struct PaperChoice {
  enum class Kind { kListed, kCustom, kRefused } kind = Kind::kRefused;
  // kListed: the size (index into the listed sizes).
  size_t listed = 0;
  // Whether the label lies on the paper turned a quarter (its width along
  // the paper's length).
  bool turned = false;
  // kCustom: the custom size the job asks for, as the paper lies.
  int32_t width = 0, length = 0;
};

// The custom sizes a queue prints whole: its ranges, none wider than the
// widest size it lists. A tape printer lists its tapes and takes any width
// as a custom size, but prints no wider than its widest tape.
std::vector<PaperRange> printable_ranges(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges);

// Where a label of width x length goes: a listed size within the tolerance
// as it stands, the nearest first (the scheduler prefers it even to a
// custom size); else a printable custom size; else a listed size within
// the tolerance turned a quarter; else, for a label the queue's ranges take
// but no listed paper is wide enough for (a label along a tape), a
// printable custom size turned; else refused. A side within the tolerance
// of a custom range's bound is printed on the bound.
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
// 57.15 x 31.75 mm and 89 x 28 mm labels or any size from 12.7 x 10 to
// 56.9 x 1000 mm; 120 x 40 mm fits none of them", with the nearest listed
// sizes and the printable custom sizes; without either, that it takes no
// size.
std::string paper_refusal_text(std::span<const ListedPaper> listed, std::span<const PaperRange> ranges,
                               int32_t width, int32_t length);

// The margins of a listed size as they lie on the label: the same, or, for
// a label turned onto it, turned back. A turned label lies on the paper as
// the scheduler turns a page that is wider than the paper: its top edge
// along the paper's right edge.
PaperMargins margins_on_label(const PaperMargins& on_paper, bool turned);

}  // namespace vorpin
