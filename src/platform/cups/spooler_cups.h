// The spooler on libcups: queues are CUPS destinations, a page setup stands
// for CUPS job options, the user's default page setup lives in the user's
// lpoptions, paper forms in a registry of the user's own.
#pragma once

#include <chrono>

#include "platform/cups/cups_client.h"
#include "platform/cups/form_registry.h"
#include "platform/spooler.h"

namespace vorpin {

// How long a raw job, once sent, is watched for the printer to finish or
// refuse it; a job still on its way then is the spooler's.
inline constexpr std::chrono::milliseconds kJobWatch{30000};

class CupsSpooler final : public Spooler {
 public:
  // `timeout` bounds the connect and every wait on the scheduler; `job_watch`
  // the watch of a sent job.
  explicit CupsSpooler(FormRegistry forms, std::chrono::milliseconds timeout = cups::kPrintTimeout,
                       std::chrono::milliseconds job_watch = kJobWatch)
      : forms_(std::move(forms)), timeout_(timeout), job_watch_(job_watch) {}

  PrintResult<std::unique_ptr<PrintQueue>> open_queue(std::string_view name) override;

  const FormRegistry& forms() const { return forms_; }

 private:
  FormRegistry forms_;
  std::chrono::milliseconds timeout_;
  std::chrono::milliseconds job_watch_;
};

namespace cups {

// The job options a page setup stands for: "media" (the paper's own size as
// "Custom.WxHmm", else the registered form of its name, else its name when
// the scheduler knows it as a media name), "orientation-requested" and, when
// set, "printer-resolution". `forms` may be null: no registered forms.
OptionList page_setup_options(const PageSetup& setup, const FormRegistry* forms);

}  // namespace cups

}  // namespace vorpin
