// The global report: its title box, then the system, normal, midnight and externals reports in
// this order in one file, through the pull-down and through WriteGlobalReport (the command
// line's way to it).
#include <gtest/gtest.h>

#include <string>

#include "editor/reports/config_report.h"
#include "tests/config_reports/report_fixture.h"
#include "tests/config_reports/small_config.h"

namespace kivo::test {
namespace {

constexpr const char* kGlobalTitle = R"(
╔══════════════════════════════════════════╗
║               KIVO v1.31+                ║
╟──────────────────────────────────────────╢
║░░░ Global Report - All Configurations ░░░║
╚══════════════════════════════════════════╝

)";

class GlobalReport : public ReportsTest {
 protected:
  GlobalReport() { Install(SmallConfig()); }

  std::string Sections(char detail) {
    return RunReport(ReportItem::kSystem) + RunReport(ReportItem::kNormal, detail) +
           RunReport(ReportItem::kMidnight, detail) + RunReport(ReportItem::kExternals);
  }
};

TEST_F(GlobalReport, TitleBoxThenTheFourSectionsInEitherMode) {
  for (char detail : {'1', '2'}) {
    EXPECT_EQ(RunReport(ReportItem::kGlobal, detail), Cp437Text(kGlobalTitle) + Sections(detail))
        << "mode " << detail;
  }
}

TEST_F(GlobalReport, WriteGlobalReportMakesTheDirectoriesAndWritesTheSameFile) {
  KivoConfig config;
  ASSERT_TRUE(config.Load().ok());
  editor::WriteGlobalReport(config, "C:\\OUT\\ALL.TXT", editor::ReportDetail::kActiveOnly);
  const std::vector<uint8_t> bytes = ReadFileBytes(driveC() / "OUT" / "ALL.TXT");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), RunReport(ReportItem::kGlobal, '2'));

  // A second run replaces the file.
  config.main().setup().setSysopName("Another Sysop");
  editor::WriteGlobalReport(config, "C:\\OUT\\ALL.TXT", editor::ReportDetail::kAll);
  EXPECT_NE(
      ReadFileText(driveC() / "OUT" / "ALL.TXT").find("Sysop's Name          : Another Sysop"),
      std::string::npos);
}

// Every line ends with CR LF: no bare line feed or carriage return anywhere.
TEST_F(GlobalReport, EveryLineEndsWithCarriageReturnAndLineFeed) {
  const std::string report = RunReport(ReportItem::kGlobal, '1');
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  for (size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '\r') {
      ASSERT_EQ(report[i + 1], '\n') << "at " << i;
    }
    if (report[i] == '\n') {
      ASSERT_EQ(report[i - 1], '\r') << "at " << i;
    }
  }
}

}  // namespace
}  // namespace kivo::test
