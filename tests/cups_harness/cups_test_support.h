// Helpers of the tests that print through the private scheduler started by
// tests/cups_harness/start.sh: its settings, a client environment of the
// test's own, the capture folders, the jobs, and running programs.
#pragma once

#include <algorithm>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_run.h"
#include "test_support.h"

extern char** environ;

namespace vorpin::testing {

// The harness settings (KEY=VALUE lines of the env file).
inline std::map<std::string, std::string> read_harness_env() {
  const char* path = std::getenv("VORPIN_CUPS_ENV_FILE");
  std::ifstream in(path ? path : VORPIN_CUPS_ENV_FILE);
  std::map<std::string, std::string> env;
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return env;
}

// vorpin-invoke COMMAND ARGS; the reply text without its line break.
inline ProgramRun invoke(const std::string& command, const std::string& args_json) {
  ProgramRun r = run_program({VORPIN_INVOKE, command, args_json});
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r;
}

// One job as the scheduler lists it.
struct JobInfo {
  int id = 0;
  std::string title;
  std::string format;
  ipp_jstate_t state = IPP_JSTATE_PENDING;
};

inline std::vector<JobInfo> jobs_of(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<JobInfo> out;
  for (int i = 0; i < n; ++i) out.push_back({jobs[i].id, jobs[i].title, jobs[i].format, jobs[i].state});
  cupsFreeJobs(n, jobs);
  return out;
}

// The file names in a capture folder (whole connections only).
inline std::set<std::string> capture_files(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == ".bin") names.insert(e.path().filename().string());
  }
  return names;
}

// Runs fn on a thread of its own. libcups takes HOME and CUPS_SERVERROOT
// into a thread's state at the thread's first call: a test that calls the
// layer directly does so on a new thread, so that its own client side holds
// when one process runs several tests.
template <class F>
auto on_new_thread(F fn) -> decltype(fn()) {
  std::optional<decltype(fn())> result;
  std::thread([&] { result.emplace(fn()); }).join();
  return std::move(*result);
}

// The tests' own client side of the private scheduler: CUPS_SERVER, and a
// temporary HOME, CUPS_SERVERROOT and XDG_CONFIG_HOME, so lpoptions and the
// paper forms are the test's. Set before any libcups call of the process.
class CupsHarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = read_harness_env();
    ASSERT_TRUE(env_.count("CUPS_SERVER"))
        << "the private scheduler is not running: ctest starts it (fixture vorpin_cups), or run "
           "tests/cups_harness/start.sh " VORPIN_CUPS_ENV_FILE;
    ::setenv("CUPS_SERVER", env_["CUPS_SERVER"].c_str(), 1);
    ::setenv("HOME", client_.path().c_str(), 1);
    ::setenv("CUPS_SERVERROOT", client_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (client_.path() / "config").c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
  }

  std::string raw_queue() { return env_["VORPIN_CUPS_RAW_QUEUE"]; }
  std::string label_queue() { return env_["VORPIN_CUPS_LABEL_QUEUE"]; }
  std::string rejecting_queue() { return env_["VORPIN_CUPS_REJECTING_QUEUE"]; }
  std::filesystem::path raw_capture() { return env_["VORPIN_CUPS_RAW_CAPTURE"]; }
  std::filesystem::path label_capture() { return env_["VORPIN_CUPS_LABEL_CAPTURE"]; }
  const std::filesystem::path& client_dir() const { return client_.path(); }

  // The highest job id of a queue so far (0 for none).
  int last_job_id(const std::string& queue) {
    int id = 0;
    for (const JobInfo& j : jobs_of(queue)) id = std::max(id, j.id);
    return id;
  }

  // The jobs of a queue after `last`, oldest first.
  std::vector<JobInfo> jobs_after(const std::string& queue, int last) {
    std::vector<JobInfo> jobs;
    for (const JobInfo& j : jobs_of(queue)) {
      if (j.id > last) jobs.push_back(j);
    }
    std::sort(jobs.begin(), jobs.end(), [](const JobInfo& a, const JobInfo& b) { return a.id < b.id; });
    return jobs;
  }

  // The document the scheduler kept of a job.
  std::filesystem::path spooled_document(int job_id) {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", job_id);
    return std::filesystem::path(env_["VORPIN_CUPS_SPOOL"]) / name;
  }

  // The user's lpoptions file as libcups writes it for this user.
  std::filesystem::path lpoptions_file() const { return client_.path() / ".cups" / "lpoptions"; }

  // The options `lpoptions -p QUEUE` reports for the user.
  std::map<std::string, std::string> user_options(const std::string& queue) {
    const ProgramRun r = run_program({"lpoptions", "-p", queue});
    std::map<std::string, std::string> options;
    std::istringstream words(r.out);
    std::string word;
    while (words >> word) {
      const auto eq = word.find('=');
      if (eq != std::string::npos) options[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return options;
  }

  // Waits until the queue's jobs are all done; false on time-out.
  bool wait_jobs_done(const std::string& queue) {
    for (int i = 0; i < 300; ++i) {
      bool busy = false;
      for (const JobInfo& j : jobs_of(queue)) busy = busy || j.state < IPP_JSTATE_STOPPED;
      if (!busy) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Waits for `count` new capture files beyond `before`; their contents in order.
  std::vector<std::string> wait_captures(const std::filesystem::path& dir, const std::set<std::string>& before,
                                         size_t count) {
    for (int i = 0; i < 300; ++i) {
      std::vector<std::string> fresh;
      for (const auto& name : capture_files(dir)) {
        if (!before.count(name)) fresh.push_back(name);
      }
      if (fresh.size() >= count) {
        std::vector<std::string> contents;
        for (const auto& name : fresh) contents.push_back(read_file(dir / name));
        return contents;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  std::map<std::string, std::string> env_;
  TempDir client_;
};

}  // namespace vorpin::testing
