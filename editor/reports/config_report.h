// The configuration reports as text files: a report of the system setup, of the normal
// messages, of the midnight messages, of the external programs, or all four in one file (the
// global report). The text is code page 437 with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "common/kivo_config.h"
#include "editor/reports/report_detail.h"

namespace kivo::editor {

enum class ReportKind { kSystem, kNormal, kMidnight, kExternals, kGlobal };

// Whether the report asks for a detail mode (the normal, midnight and global reports).
bool HasDetailMode(ReportKind kind);

// The whole text of a report of `config`. `detail` counts for the message sections only.
std::string ComposeReport(const KivoConfig& config, ReportKind kind, ReportDetail detail);

// Writes the report to `dosPath` (see WriteReportFile): missing directories are created and
// a file of that name is replaced. Throws RuntimeError when the file cannot be written.
void WriteReport(const KivoConfig& config, ReportKind kind, std::string_view dosPath,
                 ReportDetail detail);

// Writes the global report of `config` (system, normal, midnight and external programs) to
// `dosPath`, replacing a file of that name and creating missing directories. Throws
// RuntimeError when the file cannot be written.
void WriteGlobalReport(const KivoConfig& config, std::string_view dosPath, ReportDetail detail);

}  // namespace kivo::editor
