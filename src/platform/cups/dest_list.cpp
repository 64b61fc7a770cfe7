// The scheduler's destinations and the user's lpoptions.
#include "platform/cups/dest_list.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/cups/cups_client.h"
#include "platform/cups/cups_connect.h"

namespace vorpin::cups {

namespace {

// Odd while this process writes the user's lpoptions; counts the writes.
std::atomic<unsigned> lpoptions_writes{0};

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
  return count_ > 0 || !failed_status(status_) || status_ == IPP_STATUS_ERROR_NOT_FOUND;
}

namespace {

struct OptionsChange {
  std::string name;
  std::vector<std::pair<std::string, std::string>> options;
};

// The saves asked for and not yet written, and whether one is under way;
// the mutex is held for these alone, never across a wait.
std::mutex& saves_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<OptionsChange> pending_saves;
bool saving = false;

// One read-modify-write of lpoptions with these changes.
PrintStatus write_changes(http_t* http, const std::vector<OptionsChange>& changes) {
  DestList dests = DestList::read(http);
  // Without the full list, writing would drop the user's other options.
  if (dests.count() <= 0 || failed_status(dests.status())) {
    return request_failure(http, dests.status());
  }
  bool found_all = true;
  for (const OptionsChange& change : changes) {
    cups_dest_t* dest = dests.find(change.name.c_str(), nullptr);
    if (!dest) {
      found_all = false;
      continue;
    }
    for (const auto& [option, value] : change.options) {
      dest->num_options = cupsAddOption(option.c_str(), value.c_str(), dest->num_options, &dest->options);
    }
  }
  lpoptions_writes.fetch_add(1);
  const int written = cupsSetDests2(http, dests.count(), dests.all().data());
  lpoptions_writes.fetch_add(1);
  if (written != 0) return PrintFailure{PrintFailureKind::kDenied};
  if (!found_all) return PrintFailure{PrintFailureKind::kNoSuchQueue, kNoSuchQueue};
  return print_ok();
}

}  // namespace

PrintStatus save_user_options(http_t* http, const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& options) {
  {
    std::lock_guard lock(saves_mutex());
    pending_saves.push_back({name, options});
    if (saving) return print_ok();  // the save under way writes it
    saving = true;
  }
  PrintStatus result = print_ok();
  while (true) {
    std::vector<OptionsChange> changes;
    {
      std::lock_guard lock(saves_mutex());
      changes.swap(pending_saves);
      if (changes.empty()) {
        saving = false;
        return result;
      }
    }
    if (PrintStatus written = write_changes(http, changes); !written && result) result = written;
  }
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
