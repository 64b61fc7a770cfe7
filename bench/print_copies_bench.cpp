// Handing the copies of a driver print to the scheduler. Ours: the whole
// print of a 60 x 40 mm label on a driver queue (the queue looked up, the
// label's paper chosen and saved, the label drawn once, one Print-Job a
// copy on the page printer's connection), with the jobs' watch cut to one
// look, for 1 and 20 copies; and its hand-over alone (the jobs handed on a
// new connection to the looked-up queue, as the print hands them). The
// floor: N Print-Job requests of the same PDF on one kept-open connection. Each figure is the median of the repeats;
// the queue's jobs are cancelled between runs. Prints figures; not a test.
//
// Run against a scheduler whose spool keeps job files (the test harness's):
//   eval "$(bash tests/cups_harness/env.sh build/cups_harness.env)"
//   build/print_copies_bench [QUEUE [repeats]]   (default vorpin-label, 7)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cups/cairo_page_printer.h"
#include "platform/cups/cups_client.h"
#include "platform/cups/cups_connect.h"
#include "platform/cups/job_streams.h"
#include "platform/cups/spooler_cups.h"
#include "printing/driver_print.h"
#include "printing/png/picture.h"

namespace {

using namespace vorpin;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A 60 x 40 mm label at 203 dpi: a frame and stripes.
Picture label_picture() {
  Picture p;
  p.width = 479;
  p.height = 319;
  p.layout = PixelLayout::grey;
  p.samples.assign(size_t{p.width} * p.height, 255);
  for (uint32_t y = 0; y < p.height; ++y) {
    for (uint32_t x = 0; x < p.width; ++x) {
      const bool frame = x < 8 || y < 8 || x >= p.width - 8 || y >= p.height - 8;
      if (frame || (x / 16 + y / 16) % 5 == 0) p.samples[size_t{y} * p.width + x] = 0;
    }
  }
  return p;
}

void cancel_all(const std::string& queue) {
  if (auto http = cups::connect_scheduler(cups::kPrintTimeout)) {
    cupsCancelJob2(http.value().get(), queue.c_str(), CUPS_JOBID_ALL, 1);
  }
}

// The newest document in the scheduler's spool: the PDF a print sent.
std::vector<char> newest_document(const std::filesystem::path& spool) {
  std::filesystem::path newest;
  for (const auto& entry : std::filesystem::directory_iterator(spool)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("d") && name.ends_with("-001") && (newest.empty() || name > newest.filename().string())) {
      newest = entry.path();
    }
  }
  std::ifstream in(newest, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string queue = argc > 1 ? argv[1] : "vorpin-label";
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const char* spool = std::getenv("VORPIN_CUPS_SPOOL");
  if (!spool) {
    std::fprintf(stderr, "print_copies_bench: VORPIN_CUPS_SPOOL is not set (see the comment at the top)\n");
    return 2;
  }
  const std::filesystem::path forms = std::filesystem::temp_directory_path() / "print_copies_bench.forms";
  CupsSpooler spooler{FormRegistry(forms)};
  CairoPagePrinters printers(cups::kPrintTimeout, std::chrono::milliseconds(0));
  const Picture picture = label_picture();

  // One print first: the scheduler's caches warm, and the PDF for the floor.
  if (const PrintOutcome first = print_picture_pages(spooler, printers, queue, picture, 60, 40, 0, 0, 203, 1); !first) {
    std::fprintf(stderr, "print_copies_bench: %s\n", first.error().c_str());
    return 1;
  }
  const std::vector<char> pdf = newest_document(spool);
  cancel_all(queue);

  std::printf("Copies of a 60 x 40 mm driver print on '%s' (PDF of %zu bytes), median of %d, ms:\n", queue.c_str(),
              pdf.size(), repeats);
  std::printf("| copies | whole print | its hand-over | floor: N Print-Job on one connection | whole / floor | "
              "hand-over / floor |\n|---|---|---|---|---|---|\n");
  auto looked_up = cups::connect_scheduler(cups::kPrintTimeout);
  if (!looked_up) return 1;
  auto dest = cups::resolve_destination(looked_up.value().get(), queue);
  if (!dest) return 1;
  for (const int copies : {1, 20}) {
    std::vector<double> ours, handing, floor;
    for (int r = 0; r < repeats; ++r) {
      Clock::time_point start = Clock::now();
      const PrintOutcome printed = print_picture_pages(spooler, printers, queue, picture, 60, 40, 0, 0, 203, copies);
      ours.push_back(ms_since(start));
      if (!printed) std::fprintf(stderr, "print_copies_bench: %s\n", printed.error().c_str());
      cancel_all(queue);

      start = Clock::now();
      auto handed_on = cups::connect_scheduler(cups::kPrintTimeout);
      if (!handed_on) return 1;
      const cups::HandedJobs handed = cups::hand_jobs(handed_on.value(), *dest.value(), kDriverJobDocumentName,
                                                      "application/pdf", {}, pdf, copies, cups::kPrintTimeout);
      handing.push_back(ms_since(start));
      if (handed.failure) std::fprintf(stderr, "print_copies_bench: %s\n", handed.failure->cause.c_str());
      cancel_all(queue);

      start = Clock::now();
      auto http = cups::connect_scheduler(cups::kPrintTimeout);
      if (!http) return 1;
      const std::string uri = "ipp://localhost/printers/" + queue;
      for (int copy = 0; copy < copies; ++copy) {
        cups::IppPtr request = cups::print_job_request(uri, kDriverJobDocumentName, "application/pdf", {});
        cups::IppPtr response = cups::send_with_document(http.value().get(), request.get(), "/", pdf);
        if (!response) std::fprintf(stderr, "print_copies_bench: the floor's Print-Job got no answer\n");
      }
      floor.push_back(ms_since(start));
      cancel_all(queue);
    }
    std::printf("| %d | %.1f | %.1f | %.1f | %.2f | %.2f |\n", copies, median(ours), median(handing), median(floor),
                median(ours) / median(floor), median(handing) / median(floor));
  }
  std::filesystem::remove(forms);
  return 0;
}
