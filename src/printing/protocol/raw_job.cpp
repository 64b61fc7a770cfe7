// A ready-made label job sent as one raw document through the spooler.
//
// Order and clean-up: a started job is finished on every way out, even
// after a failed or short send, so what the spooler took is printed as the
// spooler has it; the queue is closed last.
#include "printing/protocol/raw_job.h"

#include <memory>
#include <string>

#include "printing/driver_print.h"
#include "printing/print_replies.h"

namespace vorpin {

namespace {

Error raw_reply(PrintStep step, const PrintFailure& failure, std::string_view printer_name = {}) {
  return Error{print_reply(PrintRoad::kRaw, step, failure, printer_name)};
}

}  // namespace

PrintOutcome send_raw_job(Spooler& spooler, const RawJob& job) {
  // Closed on every way out once opened.
  auto queue = spooler.open_queue(job.printer_name);
  if (!queue) return raw_reply(PrintStep::kOpenQueue, queue.failure(), job.printer_name);

  auto setup =
      ensure_label_form(*queue.value(), job.form.width_mm, job.form.height_mm, job.form.landscape, PrintRoad::kRaw);
  if (!setup) return Error{setup.error()};

  auto started = queue.value()->start_raw_job(job.document_name, job.language, setup.value());
  if (!started) return raw_reply(PrintStep::kStartJob, started.failure());
  RawJobStream& stream = *started.value();

  // One send of all the bytes; a short count is reported, not retried.
  auto sent = stream.send(job.data);
  if (!sent) {
    (void)stream.finish();
    return raw_reply(PrintStep::kSend, sent.failure());
  }
  if (sent.value() != job.data.size()) {
    (void)stream.finish();
    return Error{incomplete_send_reply(job.data.size(), sent.value())};
  }
  const PrintResult<JobWait> finished = stream.finish();
  if (!finished) return raw_reply(finish_step(finished.failure()), finished.failure());
  return Printed{waiting_reply(finished.value(), job.printer_name)};
}

}  // namespace vorpin
