// The normal-messages section of the configuration reports: the seven kinds posted after a
// caller (welcome, upload, watchdog, carrier drop, times on, keyword, Nth call), ten slots
// each, and the door strings shared by the carrier-drop messages.
#pragma once

#include "common/kivo_config.h"
#include "editor/reports/report_detail.h"
#include "editor/reports/report_text.h"

namespace kivo::editor {

void WriteNormalSection(ReportText& text, const KivoConfig& config, ReportDetail detail);

}  // namespace kivo::editor
