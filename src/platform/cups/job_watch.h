// Watching the jobs of one print to their end, on either road: the queue's
// jobs on the scheduler, or a job sent to a printer's own service.
#pragma once

#include <chrono>
#include <span>
#include <string>

#include "platform/cups/cups_client.h"
#include "platform/job_wait.h"
#include "platform/print_failure.h"

namespace vorpin::cups {

// Watches the jobs of one print, sent in this order to the queue or printer
// at `printer_uri`, until they end or `give_up_at` has passed. kJobEnded,
// with the printer's reason as the cause, when one was canceled or aborted.
// Jobs in a paused or stopped queue are said to wait there (at once: they
// wait until the queue is resumed), and so are those still on their way
// when the time is up while the scheduler reports why it cannot reach the
// printer; the wait counts them. Otherwise no wait: a job completed (the
// printer is reached: the rest follow), they are held or on their way
// without a word against them (the spooler has them), or can no longer be
// asked.
PrintResult<JobWait> watch_jobs(http_t* http, const std::string& printer_uri, std::span<const int> job_ids,
                                std::chrono::steady_clock::time_point give_up_at);

// The wait of a job in the queue at `printer_uri`: paused or stopped when
// the queue is, else none with the printer's message as the reason (also
// when it cannot be asked, without one).
JobWait stopped_queue_wait(http_t* http, const std::string& printer_uri);

}  // namespace vorpin::cups
