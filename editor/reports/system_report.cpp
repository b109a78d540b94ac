/*
 * Writes the system section in a fixed order: the title box, one line for each entry of a table,
 * then the default message areas under their own heading. The table pairs a label with the
 * function that fetches its value, so another plain text line needs only another entry. The areas
 * stay outside the table because AreaText has to format them first.
 */
#include "editor/reports/system_report.h"

#include <string>
#include <string_view>

#include "editor/reports/report_values.h"

namespace kivo::editor {

namespace {

struct SystemLine {
  std::string_view label;
  // A plain function pointer: the lambdas in the table convert to it only as long as they capture
  // nothing.
  std::string (*field)(const KivoConfig& config);
};

constexpr SystemLine kSystemLines[] = {
    {"Sysop's Name          : ", [](const KivoConfig& c) { return c.main().setup().sysopName(); }},
    {"System Name           : ", [](const KivoConfig& c) { return c.main().setup().systemName(); }},
    {"Template Directory    : ",
     [](const KivoConfig& c) { return c.main().setup().templateDir(); }},
    {"LogFile               : ", [](const KivoConfig& c) { return c.main().setup().logFile(); }},
    {"Path to RemoteAccess  : ", [](const KivoConfig& c) { return c.main().setup().raPath(); }},
};

constexpr std::string_view kDefaultNotSet = "NOT SET";

}  // namespace

void WriteSystemSection(ReportText& text, const KivoConfig& config) {
  const auto setup = config.main().setup();
  text.TitleBox("KIVO Configuration Report - System Configuration");
  text.Blank();
  for (const SystemLine& line : kSystemLines) text.Field(line.label, line.field(config));
  text.Blank();
  text.Line("Default Message Configuration");
  text.Line("-----------------------------");
  text.Line("NB.- Only used if NO message area setup for a message");
  text.Blank();
  text.Field("Sysop's default area  : ", AreaText(setup.defaultSysopArea(), kDefaultNotSet));
  text.Field("User's default area   : ", AreaText(setup.defaultUserArea(), kDefaultNotSet));
  text.Blank(5);
}

}  // namespace kivo::editor
