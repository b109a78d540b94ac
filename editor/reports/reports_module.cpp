#include "editor/reports/reports_module.h"

#include <optional>
#include <string>

#include "common/kivo_config.h"
#include "editor/reports/config_report.h"
#include "editor/reports/detail_mode.h"
#include "editor/reports/file_choice.h"
#include "editor/reports/report_screen.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kWorkingFrame{31, 11, 49, 13};

// The pull-down's items, in menu order.
constexpr ReportKind kItems[] = {ReportKind::kSystem, ReportKind::kNormal, ReportKind::kMidnight,
                                 ReportKind::kExternals, ReportKind::kGlobal};

// One item: the file, the detail mode where the report has one, then the report itself while
// "Working........" is shown (the system report is written at once).
void RunReport(EditorContext& context, const KivoConfig& config, ReportKind kind) {
  const std::optional<std::string> file = ChooseReportFile(context);
  if (!file) return;
  ReportDetail detail = ReportDetail::kAll;
  if (HasDetailMode(kind)) {
    const std::optional<ReportDetail> chosen = ChooseDetailMode(context);
    if (!chosen) return;
    detail = *chosen;
  }
  if (kind == ReportKind::kSystem) {
    WriteReport(config, kind, *file, detail);
    return;
  }
  ScopedWindow working(context.windows, kWorkingFrame, kReportWindow, kReportWindow);
  context.windows.WriteAt(3, 2, "Working........", kReportPrompt);
  WriteReport(config, kind, *file, detail);
}

}  // namespace

MenuExit RunReportsModule(EditorContext& context) {
  // The reports only read the working copy, so unsaved changes are reported too.
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{
      {51, 2, 69, 8},
      {
          {" System Report..", "Report of System configuration..."},
          {" Normal msgs... ", "Report of Normal messages configuration..."},
          {" Midnight msgs..", "Report of Midnight messages configuration..."},
          {" Externals...   ", "Report of External programs configuration..."},
          {" Global Report..", "Report of All KIVO configuration, system & messages..."},
      },
      kReportsHelpTopic};
  int highlighted = 0;
  return RunPullDown(context, kMenu, highlighted, [&](int item) {
    RunReport(context, config, kItems[static_cast<size_t>(item)]);
  });
}

}  // namespace kivo::editor
