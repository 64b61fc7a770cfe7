// The diagnostic class listing behind debug_wmi: whether discovery's first
// source answers, and the one class of record it reads there.
#pragma once

#include <iosfwd>

#include "base/result.h"
#include "platform/queue_listing.h"

namespace vorpin {

// Writes the listing's lines to `out`: its first line, then, once the
// scheduler is reached, the printer class. A failure ends the listing with
// its text, the lines already written staying.
[[nodiscard]] Status debug_list_record_classes(QueueListing* queues, std::ostream& out);

}  // namespace vorpin
