// The template editor: a small full-screen text editor for the message templates.
#pragma once

#include <string>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Which metastrings F5 offers: those of a user message or those of a sysop report.
enum class TemplateSide { kUser, kSysop };

// Edits the template `dosPath` (a file that cannot be opened is a new, empty text) until the
// user leaves the editor, and answers the DOS path under which the text was last loaded or
// saved (Save As changes it).
std::string EditTemplate(EditorContext& context, const std::string& dosPath, TemplateSide side);

}  // namespace kivo::editor
