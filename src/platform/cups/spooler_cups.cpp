// The spooler on libcups.
//
// A queue holds its own scheduler connection and the destination its name
// resolved to; every IPP URI comes from that destination. A page setup's
// paper is checked against the queue's media-size-supported; its media and
// orientation become the user's defaults through cupsSetDests2, one
// read-modify-write at a time.
#include "platform/cups/spooler_cups.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/cups/cups_client.h"
#include "platform/cups/dest_list.h"
#include "platform/cups/job_streams.h"
#include "platform/cups/job_watch.h"
#include "platform/cups/queue_facts.h"
#include "platform/cups/raw_road.h"

namespace vorpin {

namespace {

// The options of the user's default setup that a label print sets.
bool user_default_option(const std::string& name) { return name == "media" || name == "orientation-requested"; }

// Hundredths of a mm as tenths, within a paper length the setup carries.
int32_t to_tenths(int32_t hundredths) {
  const long tenths = std::lround(hundredths / 10.0);
  return static_cast<int32_t>(std::clamp<long>(tenths, 1, SHRT_MAX));
}

// A page setup's paper: its size in tenths of a mm, and the media name the
// scheduler knows it by when it is no size of its own.
struct SetupPaper {
  std::optional<std::pair<int32_t, int32_t>> tenths;
  std::string media;
};

SetupPaper setup_paper(const PageSetup& setup, const FormRegistry* forms) {
  SetupPaper paper;
  if (setup.paper_width_tenths > 0 && setup.paper_length_tenths > 0) {
    paper.tenths.emplace(setup.paper_width_tenths, setup.paper_length_tenths);
  } else if (!setup.paper_name.empty()) {
    if (auto form = forms ? forms->find(setup.paper_name) : std::nullopt) {
      paper.tenths.emplace(to_tenths(form->width_um / 10), to_tenths(form->height_um / 10));
    } else if (auto size = cups::media_size(setup.paper_name)) {
      paper.tenths.emplace(to_tenths(size->first), to_tenths(size->second));
      paper.media = setup.paper_name;
    }
  }
  if (paper.tenths && paper.media.empty()) paper.media = cups::custom_media_name(paper.tenths->first, paper.tenths->second);
  return paper;
}

// The "printer-resolution" value of a setup, if it names one.
std::optional<std::string> resolution_option(const PageSetup& setup) {
  if (setup.dpi_x <= 0) return std::nullopt;
  const int x = setup.dpi_x;
  const int y = setup.dpi_y > 0 ? setup.dpi_y : x;
  return x == y ? std::to_string(x) + "dpi" : std::to_string(x) + "x" + std::to_string(y) + "dpi";
}

// Sets the paper from a media name the queue or the user gave.
void set_paper_from_media(PageSetup& setup, const std::string& media) {
  // A media option may list a size with a source and a type: "a4,tray1".
  const std::string first = media.substr(0, media.find(','));
  if (auto size = cups::media_size(first)) {
    setup.paper_width_tenths = to_tenths(size->first);
    setup.paper_length_tenths = to_tenths(size->second);
  }
  setup.paper_name = first.substr(0, kPaperNameLength);
}

// A raw job through the scheduler, or straight to a driverless queue's
// printer. Either is sent whole when it is finished: one never finished is
// never sent.
class CupsRawJob final : public RawJobStream {
 public:
  // Through the scheduler on the queue's connection, which the queue keeps
  // (and may make again) and which outlives the job.
  CupsRawJob(cups::HttpPtr& http, const cups_dest_t& dest, std::string title, cups::OptionList options,
             std::chrono::milliseconds timeout, std::chrono::steady_clock::time_point watch_until)
      : http_(&http),
        dest_(&dest),
        title_(std::move(title)),
        options_(std::move(options)),
        timeout_(timeout),
        watch_until_(watch_until) {}
  CupsRawJob(std::unique_ptr<cups::PrinterJob> job, std::chrono::steady_clock::time_point watch_until)
      : printer_job_(std::move(job)), watch_until_(watch_until) {}

  PrintResult<size_t> send(std::span<const uint8_t> bytes) override {
    if (finished_) return PrintFailure{PrintFailureKind::kWrongState};
    if (printer_job_) {
      if (const PrintStatus sent = printer_job_->write(bytes.data(), bytes.size()); !sent) return sent.failure();
    } else {
      document_.insert(document_.end(), bytes.begin(), bytes.end());
    }
    return bytes.size();
  }

  // Sends the document, then watches the job to its end: a job the printer
  // or the scheduler cancels or aborts is a failure with its reason.
  PrintResult<JobWait> finish() override {
    if (finished_) return PrintFailure{PrintFailureKind::kWrongState};
    finished_ = true;
    if (printer_job_) {
      if (PrintStatus sent = printer_job_->finish(); !sent) return sent.failure();
      const int job_id = printer_job_->job_id();
      return cups::watch_jobs(printer_job_->http(), printer_job_->printer_uri(), {&job_id, 1}, watch_until_);
    }
    const cups::HandedJobs handed = cups::hand_jobs(*http_, *dest_, title_, CUPS_FORMAT_RAW, options_, document_, 1,
                                                    timeout_);
    if (handed.failure) return *handed.failure;
    return cups::watch_jobs(http_->get(), cups::printer_uri(*dest_), handed.job_ids, watch_until_);
  }

 private:
  std::unique_ptr<cups::PrinterJob> printer_job_;
  cups::HttpPtr* http_ = nullptr;  // the queue's
  const cups_dest_t* dest_ = nullptr;
  std::string title_;
  cups::OptionList options_;
  std::chrono::milliseconds timeout_{};
  std::chrono::steady_clock::time_point watch_until_;
  std::vector<char> document_;
  bool finished_ = false;
};

class CupsPrintQueue final : public PrintQueue {
 public:
  CupsPrintQueue(cups::HttpPtr http, cups::DestPtr dest, const FormRegistry& forms, std::chrono::milliseconds timeout,
                 std::chrono::milliseconds job_watch)
      : http_(std::move(http)),
        dest_(std::move(dest)),
        forms_(forms),
        timeout_(timeout),
        watch_until_(std::chrono::steady_clock::now() + job_watch) {}

  PrintResult<bool> add_paper_form(const PaperForm& form) override { return forms_.add(form); }

  PrintResult<PageSetup> user_page_setup() override {
    auto queue = facts();
    if (!queue) return queue.failure();
    const cups::QueueFacts& facts = *queue.value();
    PageSetup setup;
    const int n = dest_->num_options;
    cups_option_t* options = dest_->options;

    const char* media = cupsGetOption("media", n, options);
    set_paper_from_media(setup, media ? media : facts.media_default);

    const char* orientation = cupsGetOption("orientation-requested", n, options);
    const int requested = orientation ? std::atoi(orientation) : facts.orientation_default;
    setup.landscape = requested == IPP_ORIENT_LANDSCAPE || requested == IPP_ORIENT_REVERSE_LANDSCAPE;

    std::optional<std::pair<int32_t, int32_t>> resolution;
    if (const char* text = cupsGetOption("printer-resolution", n, options)) resolution = cups::parse_resolution(text);
    if (!resolution && facts.resolution_x > 0) resolution.emplace(facts.resolution_x, facts.resolution_y);
    if (resolution) {
      setup.dpi_x = std::clamp(resolution->first, 1, int{SHRT_MAX});
      setup.dpi_y = std::clamp(resolution->second, 1, int{SHRT_MAX});
    }
    return setup;
  }

  PrintStatus check_page_setup(const PageSetup& setup) override {
    auto queue = facts();
    if (!queue) return queue.failure();
    const SetupPaper paper = setup_paper(setup, &forms_);
    if (paper.tenths && !cups::queue_takes_size(*queue.value(), paper.tenths->first * 10, paper.tenths->second * 10)) {
      return PrintFailure{PrintFailureKind::kUnsupported,
                          cups::size_refusal(*queue.value(), paper.tenths->first * 10, paper.tenths->second * 10)};
    }
    return print_ok();
  }

  PrintResult<PrintedPaper> printed_paper(const PageSetup& setup) override {
    auto queue = facts();
    if (!queue) return queue.failure();
    const SetupPaper paper = setup_paper(setup, &forms_);
    if (!paper.tenths) return PrintFailure{PrintFailureKind::kUnsupported};
    const int32_t width = paper.tenths->first * 10, length = paper.tenths->second * 10;
    auto printed = cups::printed_paper(http_.get(), *dest_, *queue.value(), width, length);
    if (!printed) return PrintFailure{PrintFailureKind::kUnsupported, cups::size_refusal(*queue.value(), width, length)};
    return *printed;
  }

  PrintStatus save_user_default(const PageSetup& setup) override {
    cups::OptionList defaults;
    for (const auto& option : cups::page_setup_options(setup, &forms_)) {
      if (user_default_option(option.first)) defaults.push_back(option);
    }
    // The user's lpoptions are in the destination: a default already set
    // (a label printed again) is not written again.
    const bool set = std::all_of(defaults.begin(), defaults.end(), [&](const auto& option) {
      const char* value = cupsGetOption(option.first.c_str(), dest_->num_options, dest_->options);
      return value && option.second == value;
    });
    if (set) return print_ok();
    return cups::save_user_options(http_.get(), dest_->name, defaults);
  }

  PrintResult<Resolution> resolution() override {
    auto queue = facts();
    if (!queue) return queue.failure();
    return Resolution{queue.value()->resolution_x, queue.value()->resolution_y};
  }

  // Through the scheduler as raw bytes, or, on a driverless queue, to the
  // printer itself in the format it lists for the job's language.
  PrintResult<std::unique_ptr<RawJobStream>> start_raw_job(const std::string& title, std::string_view language,
                                                           const PageSetup& setup) override {
    auto road = cups::raw_road(http_.get(), *dest_, language, cups::kPrinterTimeout);
    if (!road) return road.failure();
    if (!road.value().printer_uri.empty()) {
      auto job = cups::PrinterJob::start(road.value().printer_uri, road.value().format, title, cups::kPrinterTimeout);
      if (!job) return job.failure();
      return std::unique_ptr<RawJobStream>(new CupsRawJob(std::move(job).value(), watch_until_));
    }
    return std::unique_ptr<RawJobStream>(
        new CupsRawJob(http_, *dest_, title, cups::page_setup_options(setup, &forms_), timeout_, watch_until_));
  }

 private:
  // The queue's facts, asked for once per queue.
  PrintResult<const cups::QueueFacts*> facts() {
    if (!facts_) {
      auto asked = cups::query_queue(http_.get(), *dest_);
      if (!asked) return asked.failure();
      facts_ = std::move(asked).value();
    }
    return &*facts_;
  }

  cups::HttpPtr http_;  // declared first: closed last
  cups::DestPtr dest_;
  const FormRegistry& forms_;
  std::chrono::milliseconds timeout_;
  // The watch of a sent job ends in time for the print to answer within
  // its bound, counted from the queue's opening.
  std::chrono::steady_clock::time_point watch_until_;
  std::optional<cups::QueueFacts> facts_;
};

}  // namespace

namespace cups {

OptionList page_setup_options(const PageSetup& setup, const FormRegistry* forms) {
  OptionList options;
  const SetupPaper paper = setup_paper(setup, forms);
  if (!paper.media.empty()) options.emplace_back("media", paper.media);
  options.emplace_back("orientation-requested", std::to_string(setup.landscape ? IPP_ORIENT_LANDSCAPE : IPP_ORIENT_PORTRAIT));
  if (auto resolution = resolution_option(setup)) options.emplace_back("printer-resolution", *resolution);
  return options;
}

}  // namespace cups

PrintResult<std::unique_ptr<PrintQueue>> CupsSpooler::open_queue(std::string_view name) {
  auto http = cups::connect_scheduler(timeout_);
  if (!http) return http.failure();
  auto dest = cups::resolve_destination(http.value().get(), name);
  if (!dest) return dest.failure();
  return std::unique_ptr<PrintQueue>(new CupsPrintQueue(std::move(http).value(), std::move(dest).value(), forms_,
                                                        timeout_, job_watch_));
}

}  // namespace vorpin
