// The detail mode window of the normal, midnight and global reports: "Select" between
// shading, then "1 - ALL details" and "2 - Only Active Messages". "1" or "2" chooses, Esc
// cancels the report, F1 shows help; other keys are ignored.
#pragma once

#include <optional>

#include "editor/reports/report_detail.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// The chosen mode, or nothing when the report is cancelled.
std::optional<ReportDetail> ChooseDetailMode(EditorContext& context);

}  // namespace kivo::editor
