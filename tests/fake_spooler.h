// A recording, fault-injecting spooler and page printer: the only way to
// reach the failures a real scheduler does not produce on demand (a short
// send, a failing end of page, a queue refusing a page setup, ...).
//
// Every call is recorded by its name in the interfaces (platform/spooler.h,
// page_printer.h); the closing of a queue or a page printer as
// "close_queue" and "close_page_printer". A call named in `failures` fails
// with its failure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/page_printer.h"
#include "platform/spooler.h"

namespace vorpin::testing {

class FakeSpooler final : public Spooler, public PagePrinters {
 public:
  // --- Script ---
  // A scripted failure: every call of that name fails, or only its nth (from 1).
  struct Fault {
    PrintFailure failure;
    int nth = 0;
  };
  std::set<std::string, std::less<>> printers{"Label"};
  std::map<std::string, Fault, std::less<>> failures;  // call -> failure
  std::optional<size_t> short_send;                    // bytes a send reports taking
  PageSetup user_setup;                                // the queue's user default
  Resolution resolution{300, 300};                     // the queue's default resolution
  PageGeometry page{.dpi_x = 300, .dpi_y = 300, .printable_width = 1200, .printable_height = 600};
  std::function<void()> on_open_page_printer;          // runs first in open_page_printer (may throw)

  // A failure of that kind with no cause.
  static Fault fails(PrintFailureKind kind, int ipp_status = 0) { return Fault{{kind, "", ipp_status}}; }

  // --- Record ---
  struct RawJobRecord {
    std::string title, language;
    PageSetup setup;
    std::vector<uint8_t> bytes;
  };
  struct Draw {
    DeviceRect dest;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
  };

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::string> opened;          // queue names as asked for
  std::vector<PaperForm> forms;
  std::vector<PageSetup> checked;           // as handed to check_page_setup
  std::vector<PageSetup> user_defaults;
  std::vector<RawJobRecord> raw_jobs;
  std::vector<std::string> page_printer_names;
  std::vector<PageSetup> page_setups;       // as handed to open_page_printer
  std::vector<std::string> documents;
  std::vector<int> document_copies;  // of each document: one job each
  std::vector<Draw> draws;

  // Records the call; its failure when the script says so.
  std::optional<PrintFailure> call(const std::string& name) {
    std::lock_guard lock(mutex_);
    calls_.push_back(name);
    const int n = ++counts_[name];
    if (auto it = failures.find(name); it != failures.end() && (it->second.nth == 0 || it->second.nth == n)) {
      return it->second.failure;
    }
    return std::nullopt;
  }
  // The call as a status.
  PrintStatus status_of(const std::string& name) {
    if (auto failure = call(name)) return *failure;
    return print_ok();
  }
  // A job's end: its failure, else `job_wait`.
  PrintResult<JobWait> end_of(const std::string& name) {
    if (auto failure = call(name)) return *failure;
    return job_wait;
  }
  // What becomes of every job the spooler takes.
  JobWait job_wait;

  PrintResult<std::unique_ptr<PrintQueue>> open_queue(std::string_view name) override;
  PrintResult<std::unique_ptr<PagePrinter>> open_page_printer(std::string_view queue, const PageSetup& setup) override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::map<std::string, int> counts_;
};

namespace fake_detail {

class RawJob final : public RawJobStream {
 public:
  RawJob(FakeSpooler& s, size_t index) : s_(s), index_(index) {}
  PrintResult<size_t> send(std::span<const uint8_t> bytes) override {
    if (auto failure = s_.call("send")) return *failure;
    const size_t taken = std::min(s_.short_send.value_or(bytes.size()), bytes.size());
    auto& record = s_.raw_jobs[index_].bytes;
    record.insert(record.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
  }
  PrintResult<JobWait> finish() override { return s_.end_of("finish_raw_job"); }

 private:
  FakeSpooler& s_;
  size_t index_;
};

class Queue final : public PrintQueue {
 public:
  explicit Queue(FakeSpooler& s) : s_(s) {}
  ~Queue() override { s_.call("close_queue"); }

  PrintResult<bool> add_paper_form(const PaperForm& form) override {
    s_.forms.push_back(form);
    if (auto failure = s_.call("add_paper_form")) return *failure;
    return true;
  }
  PrintResult<PageSetup> user_page_setup() override {
    if (auto failure = s_.call("user_page_setup")) return *failure;
    return s_.user_setup;
  }
  PrintStatus check_page_setup(const PageSetup& setup) override {
    s_.checked.push_back(setup);
    return s_.status_of("check_page_setup");
  }
  PrintStatus save_user_default(const PageSetup& setup) override {
    s_.user_defaults.push_back(setup);
    return s_.status_of("save_user_default");
  }
  PrintResult<Resolution> resolution() override {
    if (auto failure = s_.call("resolution")) return *failure;
    return s_.resolution;
  }
  PrintResult<std::unique_ptr<RawJobStream>> start_raw_job(const std::string& title, std::string_view language,
                                                           const PageSetup& setup) override {
    if (auto failure = s_.call("start_raw_job")) return *failure;
    s_.raw_jobs.push_back({title, std::string(language), setup, {}});
    return std::unique_ptr<RawJobStream>(new RawJob(s_, s_.raw_jobs.size() - 1));
  }

 private:
  FakeSpooler& s_;
};

class Document final : public PageDocument {
 public:
  explicit Document(FakeSpooler& s) : s_(s) {}
  PrintStatus start_page() override { return s_.status_of("start_page"); }
  PrintStatus draw_picture(const DeviceRect& dest, const DeviceBitmap& picture) override {
    s_.draws.push_back({dest, picture.width, picture.height,
                        std::vector<uint8_t>(picture.pixels, picture.pixels + size_t(picture.width) *
                                                                                  size_t(picture.height) * 4)});
    return s_.status_of("draw_picture");
  }
  PrintStatus end_page() override { return s_.status_of("end_page"); }
  PrintResult<JobWait> finish() override { return s_.end_of("finish_document"); }

 private:
  FakeSpooler& s_;
};

class Printer final : public PagePrinter {
 public:
  explicit Printer(FakeSpooler& s) : s_(s) {}
  ~Printer() override { s_.call("close_page_printer"); }
  PageGeometry geometry() const override { return s_.page; }
  PrintResult<std::unique_ptr<PageDocument>> start_document(const std::string& title, int copies) override {
    s_.documents.push_back(title);
    s_.document_copies.push_back(copies);
    if (auto failure = s_.call("start_document")) return *failure;
    return std::unique_ptr<PageDocument>(new Document(s_));
  }

 private:
  FakeSpooler& s_;
};

}  // namespace fake_detail

inline PrintResult<std::unique_ptr<PrintQueue>> FakeSpooler::open_queue(std::string_view name) {
  opened.emplace_back(name);
  if (auto failure = call("open_queue")) return *failure;
  if (!printers.contains(name.substr(0, name.find('\0')))) {
    return PrintFailure{PrintFailureKind::kNoSuchQueue};
  }
  return std::unique_ptr<PrintQueue>(new fake_detail::Queue(*this));
}

inline PrintResult<std::unique_ptr<PagePrinter>> FakeSpooler::open_page_printer(std::string_view queue,
                                                                               const PageSetup& setup) {
  if (on_open_page_printer) on_open_page_printer();
  page_printer_names.emplace_back(queue);
  page_setups.push_back(setup);
  if (auto failure = call("open_page_printer")) return *failure;
  return std::unique_ptr<PagePrinter>(new fake_detail::Printer(*this));
}

}  // namespace vorpin::testing
