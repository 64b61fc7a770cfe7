// The scheduler's destinations and the user's lpoptions.
#include "platform/cups/dest_list.h"

#include <atomic>
#include <utility>

#include "platform/cups/cups_connect.h"

namespace vorpin::cups {

namespace {

// Odd while this process writes the user's lpoptions; counts the writes.
std::atomic<unsigned> lpoptions_writes{0};
// Set while a save is under way.
std::atomic<bool> saving{false};

// Whether a read of lpoptions begun when the count was `before` is to be
// made once more: a write of this process overlapped it, and the
// connection has not waited out its bound.
bool read_again(unsigned before, const http_t* http) {
  if (before % 2 == 0 && lpoptions_writes.load() == before) return false;
  return !gave_up_after(http);
}

}  // namespace

DestList DestList::read(http_t* http) {
  DestList list;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const unsigned before = lpoptions_writes.load();
    list = DestList();
    list.count_ = cupsGetDests2(http, &list.dests_);
    list.status_ = cupsLastError();
    if (!read_again(before, http)) break;
  }
  return list;
}

DestList::DestList(DestList&& other) noexcept
    : count_(std::exchange(other.count_, 0)), dests_(std::exchange(other.dests_, nullptr)), status_(other.status_) {}

DestList& DestList::operator=(DestList&& other) noexcept {
  if (this != &other) {
    cupsFreeDests(count_, dests_);
    count_ = std::exchange(other.count_, 0);
    dests_ = std::exchange(other.dests_, nullptr);
    status_ = other.status_;
  }
  return *this;
}

cups_dest_t* DestList::find(const char* name, const char* instance) const {
  return cupsGetDest(name, instance, count_, dests_);
}

bool DestList::answered() const {
  return count_ > 0 || status_ < IPP_STATUS_REDIRECTION_OTHER_SITE || status_ == IPP_STATUS_ERROR_NOT_FOUND;
}

std::optional<LpoptionsWrite> LpoptionsWrite::try_begin() {
  if (saving.exchange(true)) return std::nullopt;
  return LpoptionsWrite();
}

LpoptionsWrite::~LpoptionsWrite() {
  if (owns_) saving = false;
}

int LpoptionsWrite::write(http_t* http, const DestList& list) {
  lpoptions_writes.fetch_add(1);
  const int written = cupsSetDests2(http, list.count(), list.all().data());
  lpoptions_writes.fetch_add(1);
  return written;
}

cups_dest_t* read_user_default(http_t* http) {
  const unsigned before = lpoptions_writes.load();
  cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
  if (read_again(before, http)) {
    if (dest) cupsFreeDests(1, dest);
    dest = cupsGetNamedDest(http, nullptr, nullptr);
  }
  return dest;
}

}  // namespace vorpin::cups
