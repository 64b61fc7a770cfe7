// The spooler on libcups: queues are CUPS destinations, a page setup stands
// for CUPS job options, the user's default page setup lives in the user's
// lpoptions, paper forms in a registry of the user's own.
#pragma once

#include <chrono>

#include "platform/cups/cups_client.h"
#include "platform/cups/form_registry.h"
#include "platform/spooler.h"

namespace vorpin {

// How long after its queue was opened a print's jobs, once sent, are
// watched for the printer to take or refuse them; jobs still on their way
// then are the spooler's. A printer that cannot be reached is told within
// it, with time left for the print to answer within 15 s; a printer that
// takes some seconds to answer (a printer application asking its device
// for its status) has printed by then.
inline constexpr std::chrono::milliseconds kJobWatch{12000};

class CupsSpooler final : public Spooler {
 public:
  // `timeout` bounds the connect and each call on the scheduler; `job_watch`
  // the watch of a sent job, from the queue's opening.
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
