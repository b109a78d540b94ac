/*
 * Prints the external programs from a table with one row per schedule. Each row carries its titles
 * and a function that fetches program n of that schedule, so WriteExternalsSection can use the
 * same loop for all rows. WriteProgram prints the block of one program, and ScheduleLine words
 * when it runs.
 */
#include "editor/reports/externals_report.h"

#include <string>
#include <string_view>

#include "editor/reports/report_values.h"

namespace kivo::editor {

namespace {

enum class Schedule { kRegular, kMonthly, kYearly };

struct ExternalsGroup {
  Schedule schedule;
  std::string_view title;
  std::string_view header;
  // A plain function pointer is enough because the lambdas in the table capture nothing, which
  // also lets the table be constexpr.
  ConstExternalConfig (*program)(const KivoConfig& config, int n);
};

// In the order of the editor's Externals menu.
constexpr ExternalsGroup kExternalsGroups[] = {
    {Schedule::kRegular, "Regular Externals configuration", "REGULAR EXTERNAL No.",
     [](const KivoConfig& c, int n) { return c.externals().regularExternals(n); }},
    {Schedule::kMonthly, "Monthly Externals configuration", "MONTHLY EXTERNAL No.",
     [](const KivoConfig& c, int n) { return c.externals().monthlyExternals(n); }},
    {Schedule::kYearly, "Yearly Externals configuration", "YEARLY EXTERNAL No.",
     [](const KivoConfig& c, int n) { return c.externals().yearlyExternals(n); }},
};

// Turns the stored run values into a sentence. A frequency of 3 gives "This program will be
// executed every 3 days"; a monthly or yearly program whose day or month is out of range leaves
// the switch and gets the closing "will NOT be executed!" line.
std::string ScheduleLine(Schedule schedule, const ConstExternalConfig& program) {
  const int day = program.runDay();
  const int month = program.runMonth();
  switch (schedule) {
    case Schedule::kRegular:
      if (program.frequency() == 0) return "This Program will NOT be executed!";
      return "This program will be executed every " + std::to_string(program.frequency()) + " days";
    case Schedule::kMonthly:
      if (!IsDayOfMonth(day)) break;
      return "This program will be executed on the " + OrdinalDay(day) + " of every month";
    case Schedule::kYearly:
      // Both values are checked before they are turned into words, so OrdinalDay and MonthName see
      // only values that passed.
      if (!IsDayOfMonth(day) || !IsMonth(month)) break;
      return "This program will be executed on " + OrdinalDay(day) + " of " +
             std::string(MonthName(month)) + " each year";
  }
  return "This program will NOT be executed!";
}

void WriteProgram(ReportText& text, const ExternalsGroup& group, int n,
                  const ConstExternalConfig& program) {
  text.HeaderBox(std::string(group.header) + " " + std::to_string(n));
  // The active flag changes this line alone; the command line and the schedule are printed for
  // inactive programs too.
  text.Line(program.active() ? "External program is set to ACTIVE"
                             : "External program is set to INACTIVE");
  const std::string command = program.commandLine();
  text.Field("Command line = ", command.empty() ? "NOT SETUP!" : command);
  text.Line(ScheduleLine(group.schedule, program));
  text.Blank();
}

}  // namespace

void WriteExternalsSection(ReportText& text, const KivoConfig& config) {
  text.TitleBox("KIVO Configuration Report - Externals Configuration");
  text.Blank();
  for (const ExternalsGroup& group : kExternalsGroups) {
    text.GroupBox(group.title);
    text.Blank();
    // Program numbers start at 1, and the same number goes to the lookup and into the header.
    for (int n = 1; n <= ExternalsBlock::kSlots; ++n) {
      WriteProgram(text, group, n, group.program(config, n));
    }
  }
}

}  // namespace kivo::editor
