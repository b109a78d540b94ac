/*
 * Composes a configuration report in memory and hands the finished text to the file writer.
 * ComposeReport appends the sections to one ReportText in a fixed order, and the global kind
 * passes each section's test, so it gets all of them. Since the text is complete before
 * WriteReportFile is called, an exception while composing leaves an existing file as it was.
 */
#include "editor/reports/config_report.h"

#include "editor/reports/externals_report.h"
#include "editor/reports/midnight_report.h"
#include "editor/reports/normal_report.h"
#include "editor/reports/report_file.h"
#include "editor/reports/report_text.h"
#include "editor/reports/system_report.h"

namespace kivo::editor {

namespace {

constexpr std::string_view kProgramName = "KIVO v1.31+";

}  // namespace

bool HasDetailMode(ReportKind kind) {
  return kind == ReportKind::kNormal || kind == ReportKind::kMidnight ||
         kind == ReportKind::kGlobal;
}

std::string ComposeReport(const KivoConfig& config, ReportKind kind, ReportDetail detail) {
  ReportText text;
  const bool global = kind == ReportKind::kGlobal;
  // Only the global report opens with the program title; a single report starts with the title box
  // of its own section.
  if (global) {
    text.ProgramTitleBox(kProgramName, "Global Report - All Configurations");
    text.Blank();
  }
  if (global || kind == ReportKind::kSystem) WriteSystemSection(text, config);
  if (global || kind == ReportKind::kNormal) WriteNormalSection(text, config, detail);
  if (global || kind == ReportKind::kMidnight) WriteMidnightSection(text, config, detail);
  if (global || kind == ReportKind::kExternals) WriteExternalsSection(text, config);
  return text.bytes();
}

void WriteReport(const KivoConfig& config, ReportKind kind, std::string_view dosPath,
                 ReportDetail detail) {
  WriteReportFile(dosPath, ComposeReport(config, kind, detail));
}

void WriteGlobalReport(const KivoConfig& config, std::string_view dosPath, ReportDetail detail) {
  WriteReport(config, ReportKind::kGlobal, dosPath, detail);
}

}  // namespace kivo::editor
