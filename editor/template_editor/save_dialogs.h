// The two questions of the template editor: the name for Save As, and whether to save when the
// editor is left.
#pragma once

#include <string>
#include <string_view>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// The window (27,10)-(52,12) "Save As" with a line field (file-name pattern characters, 12,
// upper case) holding `currentName`. Answers the name typed; Esc, or a field left empty, keeps
// `currentName`.
std::string AskSaveAsName(EditorContext& context, const std::string& currentName);

// The window (22,8)-(54,11) "Save Template YES/no?" with "( name )" below. Enter, Y or y answer
// true; N or n false; other keys are ignored.
bool AskSaveTemplate(EditorContext& context, std::string_view name);

}  // namespace kivo::editor
