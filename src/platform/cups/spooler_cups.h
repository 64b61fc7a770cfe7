// The spooler on libcups: printers are CUPS destinations, the label
// configuration stands for CUPS job options, the user's default
// configuration lives in the user's lpoptions, paper forms in a registry of
// the user's own.
#pragma once

#include <chrono>

#include "platform/cups/cups_client.h"
#include "platform/cups/form_registry.h"
#include "platform/spooler.h"

namespace vorpin {

// How long a RAW document's job is watched, once sent, for the printer to
// finish or refuse it; a job still on its way then is the spooler's.
inline constexpr std::chrono::milliseconds kJobWatch{30000};

class CupsSpooler final : public Spooler {
 public:
  // `timeout` bounds the connect and every wait on the scheduler; `job_watch`
  // the watch of a sent job.
  explicit CupsSpooler(FormRegistry forms, std::chrono::milliseconds timeout = cups::kPrintTimeout,
                       std::chrono::milliseconds job_watch = kJobWatch)
      : forms_(std::move(forms)), timeout_(timeout), job_watch_(job_watch) {}

  std::unique_ptr<PrinterHandle> open_printer(std::string_view name) override;

  const FormRegistry& forms() const { return forms_; }

 private:
  FormRegistry forms_;
  std::chrono::milliseconds timeout_;
  std::chrono::milliseconds job_watch_;
};

}  // namespace vorpin
