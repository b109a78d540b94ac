// The externals section of the configuration reports: the regular, monthly and yearly
// external programs, ten each, always in full.
#pragma once

#include "common/kivo_config.h"
#include "editor/reports/report_text.h"

namespace kivo::editor {

void WriteExternalsSection(ReportText& text, const KivoConfig& config);

}  // namespace kivo::editor
