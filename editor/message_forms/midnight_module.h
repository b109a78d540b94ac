// The Midnight module: the daily and weekly reports and the messages posted once a day
// (Birthday, Regular, Monthly, Yearly, Subs Expiry).
#pragma once

#include "editor/message_forms/message_form.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/menu.h"

namespace kivo::editor {

// Runs the pull-down of this module from the menu bar and answers how it was left. Reads
// KIVO.$$$ on entry, writes it after each form and when left with Left, Right or Alt-X. The
// two reports open their form straight from the pull-down.
MenuExit RunMidnightModule(EditorContext& context);
// The same with another template editor for F5 (tests observe what F5 opens). A name of its
// own, so that the entry point above can be passed as a plain function.
MenuExit RunMidnightModuleWith(EditorContext& context, const TemplateEditorFunction& editTemplate);

// F1 in the pull-down: the help on the first of its kinds, which opens the section of the
// midnight messages.
inline constexpr int kMidnightMenuTopic = 541;

}  // namespace kivo::editor
