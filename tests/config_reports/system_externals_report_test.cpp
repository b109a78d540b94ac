// The system and externals reports, run from the Reports pull-down and compared with the
// whole expected file.
#include <gtest/gtest.h>

#include <string>

#include "tests/config_reports/report_fixture.h"
#include "tests/config_reports/small_config.h"

namespace kivo::test {
namespace {

class SystemAndExternalsReports : public ReportsTest {
 protected:
  SystemAndExternalsReports() { Install(SmallConfig()); }
};

TEST_F(SystemAndExternalsReports, SystemReport) {
  EXPECT_EQ(RunReport(ReportItem::kSystem), Cp437Text(R"(
╔════════════════════════════════════════════════════════╗
║░░░ KIVO Configuration Report - System Configuration ░░░║
╚════════════════════════════════════════════════════════╝

Sysop's Name          : Jon Sysop
System Name           : Test BBS
Template Directory    : C:\KIVO\TPL\
LogFile               : KIVO*N.LOG
Path to RemoteAccess  : C:\RA\

Default Message Configuration
-----------------------------
NB.- Only used if NO message area setup for a message

Sysop's default area  : HUDSON 001
User's default area   : JAM C:\JAM\USERS





)"));
}

TEST_F(SystemAndExternalsReports, DefaultAreasNotSetSayNotSet) {
  Install(SmallConfig().defaultAreas("H000", ""));
  const std::string report = RunReport(ReportItem::kSystem);
  EXPECT_NE(report.find(Cp437Text(R"(
Sysop's default area  : NOT SET
User's default area   : NOT SET
)")),
            std::string::npos);
}

// A program that is not set up, as every untouched slot of the small configuration shows it.
std::string Unset(std::string_view header, int n, std::string_view scheduleLine) {
  return Cp437Text(HeaderBox(std::string(header) + " " + std::to_string(n))) + Cp437Text(R"(
External program is set to INACTIVE
Command line = NOT SETUP!
)") + Cp437Text(std::string(scheduleLine) + "\n\n");
}

TEST_F(SystemAndExternalsReports, ExternalsReport) {
  std::string expected = Cp437Text(R"(
╔═══════════════════════════════════════════════════════════╗
║░░░ KIVO Configuration Report - Externals Configuration ░░░║
╚═══════════════════════════════════════════════════════════╝

╔═════════════════════════════════╗
║ Regular Externals configuration ║
╚═════════════════════════════════╝

┌────────────────────────┐
│ REGULAR EXTERNAL No. 1 │
└────────────────────────┘
External program is set to ACTIVE
Command line = C:\BIN\PACK.BAT /ALL
This program will be executed every 7 days

)");
  for (int n = 2; n <= 9; ++n) {
    expected += Unset("REGULAR EXTERNAL No.", n, "This Program will NOT be executed!");
  }
  // The header of program 10 is one wider.
  expected += Cp437Text(R"(
┌─────────────────────────┐
│ REGULAR EXTERNAL No. 10 │
└─────────────────────────┘
External program is set to INACTIVE
Command line = NOT SETUP!
This Program will NOT be executed!

╔═════════════════════════════════╗
║ Monthly Externals configuration ║
╚═════════════════════════════════╝

┌────────────────────────┐
│ MONTHLY EXTERNAL No. 1 │
└────────────────────────┘
External program is set to ACTIVE
Command line = MAINT.EXE
This program will be executed on the 3rd of every month

)");
  for (int n = 2; n <= 10; ++n) {
    expected += Unset("MONTHLY EXTERNAL No.", n, "This program will NOT be executed!");
  }
  expected += Cp437Text(R"(
╔════════════════════════════════╗
║ Yearly Externals configuration ║
╚════════════════════════════════╝

┌───────────────────────┐
│ YEARLY EXTERNAL No. 1 │
└───────────────────────┘
External program is set to ACTIVE
Command line = YEAREND.BAT
This program will be executed on 31st of December each year

┌───────────────────────┐
│ YEARLY EXTERNAL No. 2 │
└───────────────────────┘
External program is set to INACTIVE
Command line = OLD.BAT
This program will NOT be executed!

)");
  for (int n = 3; n <= 10; ++n) {
    expected += Unset("YEARLY EXTERNAL No.", n, "This program will NOT be executed!");
  }
  EXPECT_EQ(RunReport(ReportItem::kExternals), expected);
}

// The schedule lines for the days and months that have their own words, and the numbers that
// mean "not run".
TEST_F(SystemAndExternalsReports, ScheduleLinesOfEveryForm) {
  struct Case {
    int day, month;
    const char* monthlyLine;
    const char* yearlyLine;
  };
  const Case cases[] = {
      {1, 1, "be executed on the 1st of every month", "be executed on 1st of January each year"},
      {2, 2, "be executed on the 2nd of every month", "be executed on 2nd of Febuary each year"},
      {22, 3, "be executed on the 22nd of every month", "be executed on 22nd of March each year"},
      {23, 9, "be executed on the 23rd of every month",
       "be executed on 23rd of September each year"},
      {11, 11, "be executed on the 11th of every month",
       "be executed on 11th of November each year"},
      {12, 4, "be executed on the 12th of every month", "be executed on 12th of April each year"},
      {13, 5, "be executed on the 13th of every month", "be executed on 13th of May each year"},
      {0, 6, "NOT be executed!", "NOT be executed!"},
      {7, 0, "be executed on the 7th of every month", "NOT be executed!"},
      {32, 7, "NOT be executed!", "NOT be executed!"},
      {4, 13, "be executed on the 4th of every month", "NOT be executed!"},
  };
  for (const Case& c : cases) {
    Install(SmallConfig().edit([&](KivoConfig& config) {
      config.externals().monthlyExternals(5).setRunDay(static_cast<int16_t>(c.day));
      config.externals().yearlyExternals(5).setRunDay(static_cast<int16_t>(c.day));
      config.externals().yearlyExternals(5).setRunMonth(static_cast<int16_t>(c.month));
    }));
    const std::string report = RunReport(ReportItem::kExternals);
    const auto lineAfter = [&](const std::string& header) {
      const size_t at = report.find(Cp437Text("│ " + header + " │\n"));
      const size_t start = report.find("This ", at);
      return report.substr(start, report.find('\r', start) - start);
    };
    SCOPED_TRACE(testing::Message() << "day " << c.day << " month " << c.month);
    EXPECT_EQ(lineAfter("MONTHLY EXTERNAL No. 5"),
              std::string("This program will ") + c.monthlyLine);
    EXPECT_EQ(lineAfter("YEARLY EXTERNAL No. 5"), std::string("This program will ") + c.yearlyLine);
  }
}

}  // namespace
}  // namespace kivo::test
