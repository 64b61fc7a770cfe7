// Print queues that know only their resolution, for get_printer_dpi: they
// reach what the scheduler cannot produce on demand, a driver reporting no
// resolution or a negative one. Every call is recorded with the queue's
// name or the call's, so tests can check the queue is closed on every way
// out.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "call_log.h"
#include "platform/spooler.h"

namespace vorpin::testing {

class FakeQueueResolutions final : public Spooler {
 public:
  std::map<std::string, int32_t, std::less<>> dpi_by_printer;

  std::vector<std::string> calls() const { return log_.calls(); }

  PrintResult<std::unique_ptr<PrintQueue>> open_queue(std::string_view name) override {
    add("open_queue " + std::string(name));
    auto it = dpi_by_printer.find(name);
    if (it == dpi_by_printer.end()) return PrintFailure{PrintFailureKind::kNoSuchQueue};
    return std::unique_ptr<PrintQueue>(new Queue(*this, it->second));
  }

 private:
  class Queue final : public PrintQueue {
   public:
    Queue(FakeQueueResolutions& owner, int32_t dpi) : owner_(owner), dpi_(dpi) {}
    ~Queue() override { owner_.add("close_queue"); }
    PrintResult<Resolution> resolution() override {
      owner_.add("resolution");
      return Resolution{dpi_, dpi_};
    }
    PrintResult<bool> add_paper_form(const PaperForm&) override { return unused(); }
    PrintResult<PageSetup> user_page_setup() override { return unused(); }
    PrintStatus check_page_setup(const PageSetup&) override { return unused(); }
    PrintStatus save_user_default(const PageSetup&) override { return unused(); }
    PrintResult<std::unique_ptr<RawJobStream>> start_raw_job(const std::string&, std::string_view,
                                                             const PageSetup&) override {
      return unused();
    }

   private:
    PrintFailure unused() {
      owner_.add("unexpected call");
      return PrintFailure{PrintFailureKind::kWrongState};
    }
    FakeQueueResolutions& owner_;
    int32_t dpi_;
  };

  void add(std::string call) { log_.add(std::move(call)); }

  CallLog log_;
};

}  // namespace vorpin::testing
