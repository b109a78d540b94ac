// The system section of the configuration reports: names, paths and the default message areas.
#pragma once

#include "common/kivo_config.h"
#include "editor/reports/report_text.h"

namespace kivo::editor {

void WriteSystemSection(ReportText& text, const KivoConfig& config);

}  // namespace kivo::editor
