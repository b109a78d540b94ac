// The Normal module: the messages sent after a caller (Welcome, Upload, Watchdog, Carrier
// Drop, Times on, KeyWord, Nth Calls).
#pragma once

#include "editor/message_forms/message_form.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/menu.h"

namespace kivo::editor {

// Runs the pull-down of this module from the menu bar and answers how it was left. Reads
// KIVO.$$$ on entry, writes it after each form and when left with Left, Right or Alt-X.
MenuExit RunNormalModule(EditorContext& context);
// The same with another template editor for F5 (tests observe what F5 opens). A name of its
// own, so that the entry point above can be passed as a plain function.
MenuExit RunNormalModuleWith(EditorContext& context, const TemplateEditorFunction& editTemplate);

// F1 in the pull-down: the help on the first of its kinds, which opens the section of the
// normal messages.
inline constexpr int kNormalMenuTopic = 400;

}  // namespace kivo::editor
