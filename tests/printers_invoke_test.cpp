// The printer commands of the real program (vorpin-invoke) with no
// scheduler running: CUPS_SERVER names a socket nobody listens on. Every
// command answers at once with its text; nothing crashes or hangs.
#include <gtest/gtest.h>

#include "process_run.h"

namespace vorpin {
namespace {

using testing::ProgramRun;
using testing::run_program;

// Runs the real program as a child process against a print scheduler that isn't there. Each test
// gets a fresh temporary folder, and the child's CUPS variables and HOME point into it. No test
// creates the socket, so connecting fails with the "No such file or directory" that every expected
// error line ends in.
class PrintersWithoutScheduler : public ::testing::Test {
 protected:
  ProgramRun invoke(const std::string& command, const std::string& args = "{}") {
    return run_program({VORPIN_INVOKE, command, args},
                       {{"CUPS_SERVER", (dir_.path() / "cups.sock").string()},
                        {"HOME", dir_.path().string()},
                        {"CUPS_SERVERROOT", dir_.path().string()}});
  }
  // Must stay declared before kUnreachableLine, whose initialiser reads the folder's path; members
  // are initialised in declaration order.
  testing::TempDir dir_;
  // What the query layer says of the missing scheduler.
  const std::string kUnreachableLine =
      "cannot reach the print scheduler: " + (dir_.path() / "cups.sock").string() + ": No such file or directory";
};

TEST_F(PrintersWithoutScheduler, NamesAnswerTheListingText) {
  for (const auto& [command, args] : std::vector<std::pair<std::string, std::string>>{
           {"list_printers", "{}"}, {"filter_printers", R"({"printerType":"label"})"},
           {"filter_printers", R"({"printerType":"other"})"}}) {
    const ProgramRun run = invoke(command, args);
    EXPECT_EQ(run.exit_code, 1) << command;
    EXPECT_EQ(run.out, "CUPS Error: " + kUnreachableLine + "\n") << command;
    // Standard error logs two failed attempts in a fixed order, while standard output carries a
    // single line. Both are compared whole, so an extra line fails the test.
    EXPECT_EQ(run.err, "Failed to get printers via CUPS: " + kUnreachableLine + "\n" +
                           "Failed to get printers via the CUPS destinations: " + kUnreachableLine + "\n")
        << command;
  }
}

TEST_F(PrintersWithoutScheduler, DetailsAnswerTheDestinationsText) {
  const ProgramRun run = invoke("get_printer_details_command");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "CUPS destinations Error: " + kUnreachableLine + "\n");
  EXPECT_EQ(run.err, "Failed to get printers: " + kUnreachableLine + "\n" + "Failed to get printers via the CUPS destinations: " +
                         kUnreachableLine + "\n");
}

TEST_F(PrintersWithoutScheduler, ResolutionIsNull) {
  // A plausible, an empty and a blank name all give null with exit code 0. Unlike the listings,
  // this command reports no scheduler error on either stream.
  for (const char* name : {"vorpin-label", "", "  "}) {
    const ProgramRun run = invoke("get_printer_dpi", std::string(R"({"printerName":")") + name + "\"}");
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_EQ(run.out, "null\n") << name;
    EXPECT_EQ(run.err, "") << name;
  }
}

TEST_F(PrintersWithoutScheduler, ClassListingStopsAfterItsFirstLine) {
  const ProgramRun run = invoke("debug_wmi");
  EXPECT_EQ(run.exit_code, 1);
  // The heading is printed before the query fails, so it stays in the output, and here the error
  // follows it on standard output rather than standard error.
  EXPECT_EQ(run.out, "Debug: listing the print scheduler's printer classes...\n" + kUnreachableLine + "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vorpin
