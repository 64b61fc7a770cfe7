// The scheduler's destinations with the user's lpoptions merged in, as
// cupsGetDests2 gives them: one owner of such a list, freed with its count,
// and the one way this process reads and writes the user's lpoptions.
//
// No lock is held across a wait on the scheduler. A save of the user's
// defaults is one read-modify-write at a time (a second one at the same
// time is not made, see LpoptionsWrite); a read that overlapped a write of
// this process (libcups rewrites the file in place) is made once more.
#pragma once

#include <cups/cups.h>

#include <optional>
#include <span>

namespace vorpin::cups {

class DestList {
 public:
  // The destinations on `http`, and the status of asking for them.
  static DestList read(http_t* http);

  DestList() = default;
  ~DestList() { cupsFreeDests(count_, dests_); }
  DestList(DestList&& other) noexcept;
  DestList& operator=(DestList&& other) noexcept;
  DestList(const DestList&) = delete;
  DestList& operator=(const DestList&) = delete;

  int count() const { return count_; }
  std::span<cups_dest_t> all() const { return {dests_, static_cast<size_t>(count_)}; }
  // The destination of that name and instance (nullptr: the queue itself), or nullptr.
  cups_dest_t* find(const char* name, const char* instance) const;
  // cupsLastError() right after the list was read.
  ipp_status_t status() const { return status_; }
  // Whether the scheduler answered: a list without queues is "not found".
  bool answered() const;

 private:
  int count_ = 0;
  cups_dest_t* dests_ = nullptr;
  ipp_status_t status_ = IPP_STATUS_OK;
};

// The one save of the user's lpoptions under way in this process.
class LpoptionsWrite {
 public:
  // None when another save is under way: nothing waits for it.
  static std::optional<LpoptionsWrite> try_begin();
  ~LpoptionsWrite();
  LpoptionsWrite(LpoptionsWrite&& other) noexcept : owns_(other.owns_) { other.owns_ = false; }
  LpoptionsWrite& operator=(LpoptionsWrite&&) = delete;
  LpoptionsWrite(const LpoptionsWrite&) = delete;
  LpoptionsWrite& operator=(const LpoptionsWrite&) = delete;

  // Writes the list as the user's lpoptions (cupsSetDests2); 0 when written.
  int write(http_t* http, const DestList& list);

 private:
  LpoptionsWrite() = default;
  bool owns_ = true;
};

// The user's default destination (LPDEST or PRINTER, lpoptions, else the
// scheduler's), a copy to free with cupsFreeDests(1, ...); nullptr when none.
cups_dest_t* read_user_default(http_t* http);

}  // namespace vorpin::cups
