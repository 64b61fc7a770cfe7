// Where a deflate stream's output is zero, as its symbols show, without
// the output: a literal 0 is zero, and a copy is zero where the bytes it
// copies were shown to be. Told every symbol in order, it keeps the runs of
// zeros a copy can still reach and marks the rows of a given stride whose
// bytes after the first lie in one run (a PNG row after its filter byte). Bytes it is
// not told of (those of stored blocks) count as not zero, so a row it does
// not mark may still be zero; a row it marks is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorpin {

class ZeroRuns {
 public:
  // Rows of `stride` bytes (at least 2), `rows` of them; 0 rows tracks nothing.
  ZeroRuns(size_t stride, size_t rows);

  // A literal byte at output position `at`.
  void literal(size_t at, uint8_t value) {
    if (tracking_ && value == 0) add(at, 1);
  }

  // A copy of `length` bytes from `distance` back (at most `at`), made at
  // `at`. A copy longer than its distance repeats the bytes it starts from.
  void copy(size_t at, size_t distance, size_t length) {
    if (!tracking_) return;
    // Most copies read within the run of zeros that ends where they start.
    if (!runs_.empty() && runs_.back().end == at && runs_.back().begin + distance <= at) {
      runs_.back().end += length;
      return;
    }
    copy_runs(at, distance, length);
  }

  // The rows marked, once every symbol has been told.
  std::vector<bool> finish();

 private:
  struct Run {
    size_t begin, end;
  };

  void copy_runs(size_t at, size_t distance, size_t length);
  void add(size_t at, size_t length);
  void mark(const Run& run);

  size_t stride_;
  bool tracking_;
  std::vector<Run> runs_;  // in output order; those before first_ are out of reach
  size_t first_ = 0;
  std::vector<Run> pieces_;  // a copy's runs, as offsets from where it reads
  std::vector<bool> rows_;
};

}  // namespace vorpin
