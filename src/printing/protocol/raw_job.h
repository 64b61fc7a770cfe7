// A ready-made label job sent as one RAW document through the spooler.
#pragma once

#include "platform/raw_job_sender.h"
#include "platform/spooler.h"
#include "base/result.h"

namespace vorpin {

// Opens the printer, sets up the label's paper form (ensure_label_form),
// makes that configuration the job's default and sends all of the bytes as
// one RAW document of one page. The texts are listed in raw_job_sender.h.
Status send_raw_job(Spooler& spooler, const RawJob& job);

// The RAW job sender over a spooler.
class SpoolerRawJobSender final : public RawJobSender {
 public:
  explicit SpoolerRawJobSender(Spooler& spooler) : spooler_(spooler) {}
  Status send_raw_job(const RawJob& job) override { return vorpin::send_raw_job(spooler_, job); }

 private:
  Spooler& spooler_;
};

}  // namespace vorpin
