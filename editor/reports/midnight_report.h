// The midnight-messages section of the configuration reports: the daily and weekly sysop
// reports, then the five kinds posted once a day (birthday, regular, monthly, yearly,
// subscription expiry), ten slots each.
#pragma once

#include "common/kivo_config.h"
#include "editor/reports/report_detail.h"
#include "editor/reports/report_text.h"

namespace kivo::editor {

void WriteMidnightSection(ReportText& text, const KivoConfig& config, ReportDetail detail);

}  // namespace kivo::editor
