// The printer commands of the real program (vorpin-invoke) with no
// scheduler running: CUPS_SERVER names a socket nobody listens on. Every
// command answers at once with its text; nothing crashes or hangs.
#include <gtest/gtest.h>

#include "process_run.h"

namespace vorpin {
namespace {

using testing::ProgramRun;
using testing::run_program;

class PrintersWithoutScheduler : public ::testing::Test {
 protected:
  ProgramRun invoke(const std::string& command, const std::string& args = "{}") {
    return run_program({VORPIN_INVOKE, command, args},
                       {{"CUPS_SERVER", (dir_.path() / "cups.sock").string()},
                        {"HOME", dir_.path().string()},
                        {"CUPS_SERVERROOT", dir_.path().string()}});
  }
  testing::TempDir dir_;
  // What the query layer says of the missing scheduler.
  const std::string kWmiLine =
      "cannot reach the print scheduler: " + (dir_.path() / "cups.sock").string() + ": No such file or directory";
};

const std::string kSpoolerLine = "EnumPrinters first call failed, code: 1722";

TEST_F(PrintersWithoutScheduler, NamesAnswerTheWmiText) {
  for (const auto& [command, args] : std::vector<std::pair<std::string, std::string>>{
           {"list_printers", "{}"}, {"filter_printers", R"({"printerType":"label"})"},
           {"filter_printers", R"({"printerType":"other"})"}}) {
    const ProgramRun run = invoke(command, args);
    EXPECT_EQ(run.exit_code, 1) << command;
    EXPECT_EQ(run.out, "WMI Error: " + kWmiLine + "\n") << command;
    EXPECT_EQ(run.err, "Failed to get printers via WMI: " + kWmiLine + "\n" +
                           "Failed to get printers via WinAPI: " + kSpoolerLine + "\n")
        << command;
  }
}

TEST_F(PrintersWithoutScheduler, DetailsAnswerTheSpoolerText) {
  const ProgramRun run = invoke("get_printer_details_command");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "WinAPI Error: " + kSpoolerLine + "\n");
  EXPECT_EQ(run.err, "Failed to get printers: " + kWmiLine + "\n" + "Failed to get printers via WinAPI: " +
                         kSpoolerLine + "\n");
}

TEST_F(PrintersWithoutScheduler, ResolutionIsNull) {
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
  EXPECT_EQ(run.out, "Debug: listing available WMI classes...\n" + kWmiLine + "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vorpin
