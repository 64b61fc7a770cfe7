// The spooler on libcups.
//
// A handle holds its own scheduler connection and the destination its name
// resolved to; every IPP URI comes from that destination. The configuration
// record's sizes are checked against the queue's media-size-supported when
// the driver merges it; its media and orientation become the user's
// defaults through cupsSetDests2, one read-modify-write at a time.
#include "platform/cups/spooler_cups.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/cups/cups_client.h"
#include "platform/cups/printer_job.h"

namespace vorpin {

namespace {

// The size a configuration reports of itself.
constexpr int32_t kConfigurationBytes = static_cast<int32_t>(sizeof(LabelConfig));

// The options of the user's default configuration that a label print sets.
bool user_default_option(const std::string& name) { return name == "media" || name == "orientation-requested"; }

// Hundredths of a mm as tenths, within the record's field.
int16_t to_tenths(int32_t hundredths) {
  const long tenths = std::lround(hundredths / 10.0);
  return static_cast<int16_t>(std::clamp<long>(tenths, 1, SHRT_MAX));
}

// Sets the paper fields from a media name the queue or the user gave.
void set_paper_from_media(LabelConfig& config, const std::string& media) {
  // A media option may list a size with a source and a type: "a4,tray1".
  const std::string first = media.substr(0, media.find(','));
  if (auto size = cups::media_size(first)) {
    config.fields |= LabelConfig::kPaperSize | LabelConfig::kPaperWidth | LabelConfig::kPaperLength;
    config.paper_size = LabelConfig::kPaperUser;
    config.paper_width = to_tenths(size->first);
    config.paper_length = to_tenths(size->second);
  }
  if (!first.empty()) {
    config.fields |= LabelConfig::kFormName;
    config.form_name = first.substr(0, LabelConfig::kFormNameUnits - 1);
  }
}

// The "printer-resolution" value of a configuration, if it names one.
std::optional<std::string> resolution_option(const LabelConfig& config) {
  if (!(config.fields & LabelConfig::kPrintQuality) || config.print_quality <= 0) return std::nullopt;
  const int x = config.print_quality;
  const int y = (config.fields & LabelConfig::kYResolution) && config.y_resolution > 0 ? config.y_resolution : x;
  return x == y ? std::to_string(x) + "dpi" : std::to_string(x) + "x" + std::to_string(y) + "dpi";
}

class CupsPrinterHandle final : public PrinterHandle {
 public:
  CupsPrinterHandle(cups::HttpPtr http, cups::DestPtr dest, const FormRegistry& forms,
                    std::chrono::milliseconds timeout, std::chrono::milliseconds job_watch)
      : http_(std::move(http)), dest_(std::move(dest)), forms_(forms), timeout_(timeout), job_watch_(job_watch) {}
  // A document left open is withdrawn, not printed.
  ~CupsPrinterHandle() override {
    if (job_) job_->cancel();
  }
  CupsPrinterHandle(const CupsPrinterHandle&) = delete;
  CupsPrinterHandle& operator=(const CupsPrinterHandle&) = delete;

  bool add_form(const PaperForm& form) override { return forms_.add(form); }

  int32_t configuration_size() override { return facts() ? kConfigurationBytes : 0; }

  int32_t default_configuration(LabelConfig& out) override {
    const cups::QueueFacts* queue = facts();
    if (!queue) return -1;
    out = LabelConfig{};
    const int n = dest_->num_options;
    cups_option_t* options = dest_->options;

    const char* media = cupsGetOption("media", n, options);
    const std::string media_name = media ? media : queue->media_default;
    set_paper_from_media(out, media_name);
    if (!media_name.empty()) out.cups_options.emplace_back("media", media_name);

    const char* orientation = cupsGetOption("orientation-requested", n, options);
    const int requested = orientation ? std::atoi(orientation) : queue->orientation_default;
    out.fields |= LabelConfig::kOrientation;
    out.orientation = (requested == IPP_ORIENT_LANDSCAPE || requested == IPP_ORIENT_REVERSE_LANDSCAPE)
                          ? LabelConfig::kLandscape
                          : LabelConfig::kPortrait;
    if (requested > 0) out.cups_options.emplace_back("orientation-requested", std::to_string(requested));

    std::optional<std::pair<int32_t, int32_t>> resolution;
    if (const char* text = cupsGetOption("printer-resolution", n, options)) resolution = cups::parse_resolution(text);
    if (!resolution && queue->resolution_x > 0) resolution.emplace(queue->resolution_x, queue->resolution_y);
    if (resolution) {
      out.fields |= LabelConfig::kPrintQuality | LabelConfig::kYResolution;
      out.print_quality = static_cast<int16_t>(std::clamp(resolution->first, 1, int{SHRT_MAX}));
      out.y_resolution = static_cast<int16_t>(std::clamp(resolution->second, 1, int{SHRT_MAX}));
      out.cups_options.emplace_back("printer-resolution", *resolution_option(out));
    }
    return kConfigurationBytes;
  }

  int32_t merge_configuration(LabelConfig& config) override {
    const cups::QueueFacts* queue = facts();
    if (!queue) return -1;

    // The paper: its own width and length, else the registered form of its
    // name, else a media name the scheduler knows.
    std::optional<std::pair<int32_t, int32_t>> tenths;
    std::string media;
    if ((config.fields & LabelConfig::kPaperWidth) && (config.fields & LabelConfig::kPaperLength) &&
        config.paper_width > 0 && config.paper_length > 0) {
      tenths.emplace(config.paper_width, config.paper_length);
    } else if (config.fields & LabelConfig::kFormName) {
      if (auto form = forms_.find(config.form_name)) {
        tenths.emplace(to_tenths(form->width_um / 10), to_tenths(form->height_um / 10));
      } else if (auto size = cups::media_size(config.form_name)) {
        tenths.emplace(to_tenths(size->first), to_tenths(size->second));
        media = config.form_name;
      }
    }
    if (tenths && !cups::queue_takes_size(*queue, tenths->first * 10, tenths->second * 10)) {
      set_last_error(spooler_error::kInvalidParameter);
      return -1;
    }
    if (tenths && media.empty()) media = cups::custom_media_name(tenths->first, tenths->second);

    config.cups_options.clear();
    if (!media.empty()) config.cups_options.emplace_back("media", media);
    if (config.fields & LabelConfig::kOrientation) {
      const int requested = config.orientation == LabelConfig::kLandscape ? IPP_ORIENT_LANDSCAPE : IPP_ORIENT_PORTRAIT;
      config.cups_options.emplace_back("orientation-requested", std::to_string(requested));
    }
    if (auto resolution = resolution_option(config)) config.cups_options.emplace_back("printer-resolution", *resolution);
    return kConfigurationBytes;
  }

  bool set_user_default(const LabelConfig& config) override {
    std::lock_guard lock(cups::lpoptions_mutex());
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http_.get(), &dests);
    struct FreeAll {
      int count;
      cups_dest_t* dests;
      ~FreeAll() { cupsFreeDests(count, dests); }
    } free_all{count, dests};
    // Without the full list, writing would drop the user's other options.
    if (count <= 0 || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
      cups::set_error_from_last_request();
      return false;
    }
    cups_dest_t* mine = cupsGetDest(dest_->name, dest_->instance, count, dests);
    if (!mine) {
      set_last_error(spooler_error::kInvalidPrinterName);
      return false;
    }
    for (const auto& [name, value] : config.cups_options) {
      if (user_default_option(name)) {
        mine->num_options = cupsAddOption(name.c_str(), value.c_str(), mine->num_options, &mine->options);
      }
    }
    if (cupsSetDests2(http_.get(), count, dests) != 0) {
      set_last_error(spooler_error::kAccessDenied);
      return false;
    }
    return true;
  }

  bool reset(const LabelConfig& config) override {
    job_options_ = config.cups_options;
    return true;
  }

  // Through the scheduler as raw bytes, or, on a driverless queue, to the
  // printer itself in the format it lists for the job's language.
  bool start_doc(const RawDocInfo& doc) override {
    if (job_ || printer_job_) return fail(spooler_error::kInvalidHandle);
    if (doc.datatype != "RAW") return fail(spooler_error::kInvalidParameter);
    const std::optional<cups::RawRoad> road = cups::raw_road(http_.get(), *dest_, doc.language, timeout_);
    if (!road) return false;
    if (!road->printer_uri.empty()) {
      printer_job_ = cups::PrinterJob::start(road->printer_uri, road->format, doc.doc_name, timeout_);
      return printer_job_ != nullptr;
    }
    job_ = cups::Job::start(http_.get(), *dest_, doc.doc_name, CUPS_FORMAT_RAW, job_options_, timeout_);
    return job_ != nullptr;
  }

  bool start_page() override {
    if ((!job_ && !printer_job_) || page_open_) return fail(spooler_error::kInvalidHandle);
    page_open_ = true;
    return true;
  }

  bool write(std::span<const uint8_t> bytes, uint32_t& written) override {
    written = 0;
    if (!job_ && !printer_job_) return fail(spooler_error::kInvalidHandle);
    if (bytes.size() > UINT32_MAX) return fail(spooler_error::kInvalidParameter);
    const bool sent = job_ ? job_->write(bytes.data(), bytes.size()) : printer_job_->write(bytes.data(), bytes.size());
    if (!sent) return false;
    written = static_cast<uint32_t>(bytes.size());
    return true;
  }

  bool end_page() override {
    if (!page_open_) return fail(spooler_error::kInvalidHandle);
    page_open_ = false;
    return true;
  }

  // Ends the document, then watches the job to its end: a job the printer
  // or the scheduler cancels or aborts is a failure with its reason.
  bool end_doc() override {
    page_open_ = false;
    if (printer_job_) {
      const std::unique_ptr<cups::PrinterJob> job = std::move(printer_job_);
      return job->finish() && cups::watch_job(job->http(), job->printer_uri(), job->job_id(), job_watch_);
    }
    if (!job_) return fail(spooler_error::kInvalidHandle);
    const int job_id = job_->job_id();
    const bool finished = job_->finish();
    job_.reset();
    return finished && cups::watch_job(http_.get(), cups::printer_uri(*dest_), job_id, job_watch_);
  }

 private:
  // Records the code and reports the failure.
  static bool fail(uint32_t code) {
    set_last_error(code);
    return false;
  }

  // The queue's facts, asked for once per handle; null with the code set.
  const cups::QueueFacts* facts() {
    if (!facts_) facts_ = cups::query_queue(http_.get(), *dest_);
    return facts_ ? &*facts_ : nullptr;
  }

  cups::HttpPtr http_;  // declared first: closed last
  cups::DestPtr dest_;
  const FormRegistry& forms_;
  std::chrono::milliseconds timeout_;
  std::chrono::milliseconds job_watch_;
  std::optional<cups::QueueFacts> facts_;
  cups::OptionList job_options_;
  std::unique_ptr<cups::Job> job_;
  std::unique_ptr<cups::PrinterJob> printer_job_;  // abandoned, so not printed, when not finished
  bool page_open_ = false;
};

}  // namespace

std::unique_ptr<PrinterHandle> CupsSpooler::open_printer(std::string_view name) {
  cups::HttpPtr http = cups::connect_scheduler(timeout_);
  if (!http) return nullptr;
  cups::DestPtr dest = cups::resolve_destination(http.get(), name);
  if (!dest) return nullptr;
  return std::make_unique<CupsPrinterHandle>(std::move(http), std::move(dest), forms_, timeout_, job_watch_);
}

}  // namespace vorpin
