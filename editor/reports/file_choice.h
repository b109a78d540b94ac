// Choosing the file a report is written to.
//
// A window asks "Enter the Path and Filename for this Report..." in a path field of 65
// characters (upper case). An empty name, or Esc in the field, cancels. When a file of that
// name exists, a second window warns "File already exists" and asks "OverWrite Y/N?": Y
// (either case) accepts the name, N asks for the name again (the file is left alone), Esc
// cancels; other keys are ignored. Nothing is created or changed here: the report's writer
// makes the directories and the file.
#pragma once

#include <optional>
#include <string>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// The accepted DOS path, or nothing when the report is cancelled.
std::optional<std::string> ChooseReportFile(EditorContext& context);

}  // namespace kivo::editor
