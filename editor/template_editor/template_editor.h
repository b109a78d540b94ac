// The template editor: a small full-screen text editor for the message templates.
//
// The editor opens full-screen on the file, with its title line, the text from row 2 and the
// status line; F1 shows the editor's keys, F2 saves with a backup (NAME.BAK), Alt-F2 saves
// under another name in the same directory, F5 offers the metastrings of the template's side,
// F10 shows the key menu on row 1 instead of the title. Esc asks "Save Template YES/no?" and
// closes the editor; when that save fails ("Write Error") the editor stays open, so that the
// text is not lost. Errors ("File too big", "Read Error", "Write Error") show on row 1 with a
// beep until the next key, which does nothing else.
#pragma once

#include <string>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Which metastrings F5 offers: those of a user message or those of a sysop report.
enum class TemplateSide { kUser, kSysop };

// Edits the template `dosPath` (a file that cannot be opened is a new, empty text) until the
// user leaves the editor, and answers the DOS path under which the text was last loaded or
// saved: the directory of `dosPath` with the current name (Save As changes it). An empty path
// answers empty at once, showing nothing.
std::string EditTemplate(EditorContext& context, const std::string& dosPath, TemplateSide side);

}  // namespace kivo::editor
