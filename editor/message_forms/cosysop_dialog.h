// The Co-Sysop dialog: the three co-sysop names that get an extra copy of the sysop message
// and, in message forms, whom the user messages are posted from.
//
// The names are edited in turn; after name 3 comes the "Send messages to USERS from" choice
// (message forms only) and then name 1 again, except that with all three names empty the
// dialog goes back to name 1 at once. Space steps the choice Sysop, Co-Sysop No.1, No.2, No.3;
// a choice whose name is empty falls back to Sysop when the choice is left and when the
// dialog closes. The dialog is left only with Esc, in any of its fields. F3 (F5) in a field
// sets the form state in `formFlow`; `formFlow.escaped` is never set.
#pragma once

#include "common/message_config.h"
#include "editor/message_forms/field_flow.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Window (11,7)-(66,17) with the "from" choice, (11,8)-(66,15) without it (reports).
void RunCoSysopDialog(EditorContext& context, MessageConfig& record, bool withFrom,
                      FieldFlow& formFlow);

// Whether all three co-sysop names are empty.
bool NoCoSysopNames(const ConstMessageConfig& record);

}  // namespace kivo::editor
