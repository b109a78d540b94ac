// The Conditions/Actions dialog: who gets a user message (security levels, ages, flags, group,
// sex, language) and what is done to the user's record when it is sent (security level,
// flags, group, and for subscription-expiry messages the upload/download counters).
//
// Window (3,3)-(77,22). The fields are edited in turn, conditions first, then actions, and
// then from the first again; Esc in any field closes the dialog (a line field first puts its
// text back) and the form returns to the step it jumped from. Every field stores its value as
// it is left; values shown but not changed are not written. F3 and F5 have no effect here.
#pragma once

#include "common/message_config.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// `resetCounters`: offer "Reset UL/DL Counters" (stored in postMonth), subscription expiry only.
void RunConditionsDialog(EditorContext& context, MessageConfig& record, bool resetCounters);

}  // namespace kivo::editor
