// Runs of zeros in a deflate stream's output, from its symbols.
#include "printing/png/zero_runs.h"

#include <algorithm>

namespace vorpin {

namespace {

// No copy reaches further back than this.
constexpr size_t kWindow = 32768;
// Shorter runs are not kept once they end.
constexpr size_t kShortest = 16;
// Runs out of reach are let go of once there are this many, and as many as
// there are in reach.
constexpr size_t kLetGoAt = 4096;

}  // namespace

ZeroRuns::ZeroRuns(size_t stride, size_t rows)
    : stride_(stride), tracking_(rows > 0 && stride >= 2), rows_(tracking_ ? rows : 0, false) {}

void ZeroRuns::copy_runs(size_t at, size_t distance, size_t length) {
  // The runs within the bytes read, [at - distance, at - distance + span):
  // all of the copy's bytes, or the first `distance` of them, repeated.
  const size_t from = at - distance;
  const size_t span = std::min(distance, length);
  // The first run ending after `from`, looked for from the last one back
  // in doubling steps, as most copies read close behind.
  size_t low = first_;
  size_t high = runs_.size();
  for (size_t step = 1; high > low && runs_[high - 1].end > from; step *= 2) {
    const size_t next = high - std::min(step, high - low);
    if (runs_[next].end <= from) {
      low = next + 1;
      break;
    }
    high = next;
  }
  const auto run_at = [this](size_t i) { return runs_.begin() + static_cast<std::ptrdiff_t>(i); };
  auto run = std::upper_bound(run_at(low), run_at(high), from, [](size_t p, const Run& r) { return p < r.end; });
  pieces_.clear();
  for (; run != runs_.end() && run->begin < from + span; ++run) {
    pieces_.push_back({std::max(run->begin, from) - from, std::min(run->end, from + span) - from});
  }
  if (span < length) {
    // A repeat: a run of zeros goes on when all it reads is zero. Repeats of
    // a pattern with zeros in it (a flat colour's small differences) would
    // leave a run a byte or two long every few bytes, which no row of zeros
    // is made of: they count as not zero.
    if (pieces_.size() == 1 && pieces_[0].begin == 0 && pieces_[0].end == span) add(at, length);
    return;
  }
  for (const Run& piece : pieces_) add(at + piece.begin, piece.end - piece.begin);
}

void ZeroRuns::add(size_t at, size_t length) {
  if (!runs_.empty() && runs_.back().end == at) {
    runs_.back().end += length;
    return;
  }
  // The last run ends here: its rows are known, and runs no copy from here
  // on can reach are let go of (never the last one). A run of a few zeros
  // (a literal 0 among others) is let go of at once: rows of zeros are made
  // of long runs, and the search for a copy's runs stays short.
  if (!runs_.empty()) {
    mark(runs_.back());
    if (runs_.back().end - runs_.back().begin < kShortest && runs_.size() > first_ + 1) runs_.pop_back();
  }
  while (first_ + 1 < runs_.size() && runs_[first_].end + kWindow <= at) ++first_;
  if (first_ >= kLetGoAt && 2 * first_ >= runs_.size()) {
    runs_.erase(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
  runs_.push_back({at, at + length});
}

void ZeroRuns::mark(const Run& run) {
  if (run.end - run.begin + 1 < stride_) return;  // too short to hold a row
  // Row y's bytes after its first are [y stride + 1, (y + 1) stride).
  const size_t first_row = run.begin <= 1 ? 0 : (run.begin - 1 + stride_ - 1) / stride_;
  const size_t end_row = std::min(run.end / stride_, rows_.size());
  for (size_t y = first_row; y < end_row; ++y) rows_[y] = true;
}

std::vector<bool> ZeroRuns::finish() {
  if (tracking_ && !runs_.empty()) mark(runs_.back());
  return std::move(rows_);
}

}  // namespace vorpin
