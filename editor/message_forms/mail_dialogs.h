// The EchoMail Information and NetMail Information dialogs of the message forms.
//
// Both edit the working record in place and return to the form step that opened them. They
// wait for a key with "Enter to Edit - Escape to return...": Enter edits their fields, Esc
// closes them (so does Esc in one of their fields, which first puts that field's text back),
// F1 shows their help topic. F3 and F5 typed in a field set the form state in `formFlow` (the
// form jumps once the dialog is closed); `formFlow.escaped` is never set.
#pragma once

#include "common/message_config.h"
#include "editor/message_forms/field_flow.h"
#include "editor/message_forms/message_part.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Window (2,5)-(78,14): the origin address and the origin line of one part. An empty origin
// line becomes "Default origin line!" as the dialog opens. Enter edits zone, net, node, point
// and the origin line, then the dialog waits again.
void RunEchoMailDialog(EditorContext& context, MessagePart part, FieldFlow& formFlow);

// Window (2,5)-(78,17), for the netmail user message of a scheduled kind: origin and
// destination addresses, Post To and the origin line. As it opens, a Post To of "@ALL", "ALL"
// or " " (in any case) is cleared and an empty origin line becomes "Default origin line!".
// Enter edits all fields in turn, over and over, until Esc.
void RunNetMailDialog(EditorContext& context, MessageConfig& record, FieldFlow& formFlow);

}  // namespace kivo::editor
