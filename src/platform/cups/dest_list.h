// The scheduler's destinations with the user's lpoptions merged in, as
// cupsGetDests2 gives them: one owner of such a list, freed with its count,
// and the one way this process reads and writes the user's lpoptions.
//
// No lock is held across a wait on the scheduler. A save of the user's
// defaults is one read-modify-write at a time (a second one at the same
// time is handed to the one under way, see save_user_options); a read that
// overlapped a write of this process (libcups rewrites the file in place) is
// made once more.
#pragma once

#include <cups/cups.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/print_failure.h"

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

// Adds `options` to the user's defaults of the destination `name` in
// lpoptions. Saves are made one read-modify-write at a time, and none waits
// for another: a save asked for while one is under way is handed to it,
// which writes it too before it ends. The failure of the read or the write.
PrintStatus save_user_options(http_t* http, const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& options);

// The user's default destination (LPDEST or PRINTER, lpoptions, else the
// scheduler's), a copy to free with cupsFreeDests(1, ...); nullptr when none.
cups_dest_t* read_user_default(http_t* http);

}  // namespace vorpin::cups
