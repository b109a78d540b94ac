// `kivocfg --report FILE [--active]` writes, without the screen, the file the Reports menu's
// global report writes in mode 1 (or mode 2 with --active), so reports can be kept and diffed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/config_reports/report_fixture.h"
#include "tests/config_reports/small_config.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

// Reads KIVO_BIN_DIR and appends the program name. An unset variable gives an empty string rather
// than a crash, and the first test asserts on that before it starts the program.
std::string Editor() {
  const char* dir = std::getenv("KIVO_BIN_DIR");
  return dir == nullptr ? std::string() : (std::filesystem::path(dir) / "kivocfg").string();
}

class CommandLineReport : public ReportsTest {
 protected:
  CommandLineReport() { Install(SmallConfig()); }
};

TEST_F(CommandLineReport, EqualsTheGlobalReportOfTheMenuInBothModes) {
  ASSERT_FALSE(Editor().empty()) << "KIVO_BIN_DIR is not set";
  // A DOS path is written below the test's C: drive, so the file is looked for in driveC()/OUT and
  // not at a host path.
  const ProgramResult all = RunProgram({Editor(), "--report", "C:\\OUT\\ALL.TXT"}, dir());
  ASSERT_EQ(all.exitCode, 0) << all.output;
  EXPECT_EQ(ReadFileText(driveC() / "OUT" / "ALL.TXT"), RunReport(ReportItem::kGlobal, '1'));

  // This time FILE is a host path, and --active must match the menu's choice '2'.
  const ProgramResult active =
      RunProgram({Editor(), "--report", (dir() / "active.txt").string(), "--active"}, dir());
  ASSERT_EQ(active.exitCode, 0) << active.output;
  EXPECT_EQ(ReadFileText(dir() / "active.txt"), RunReport(ReportItem::kGlobal, '2'));
}

TEST_F(CommandLineReport, MisuseIsAUsageErrorAndAMissingConfigurationARunTimeError) {
  // --report without a file name and --active on its own both count as misuse, exit code 64.
  EXPECT_EQ(RunProgram({Editor(), "--report"}, dir()).exitCode, 64);
  EXPECT_EQ(RunProgram({Editor(), "--active"}, dir()).exitCode, 64);
  // A fresh directory holds no KIVO.CFG, so the run must exit with 2, name that file in its output
  // and leave no half-made report behind.
  TempDir empty;
  const ProgramResult missing = RunProgram({Editor(), "--report", "R.TXT"}, empty.path());
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.output.find("KIVO.CFG"), std::string::npos) << missing.output;
  EXPECT_FALSE(std::filesystem::exists(empty / "R.TXT"));
}

}  // namespace
}  // namespace kivo::test
