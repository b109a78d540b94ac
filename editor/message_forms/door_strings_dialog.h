// The Door strings dialog of the carrier-drop messages: the ten door strings that all ten
// carrier-drop messages share, edited in turn 1..10 and then from 1 again until Esc. F3 (F5)
// in a field sets the form state in `formFlow`; `formFlow.escaped` is never set.
#pragma once

#include "common/main_block.h"
#include "editor/message_forms/field_flow.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Window (3,3)-(77,22).
void RunDoorStringsDialog(EditorContext& context, MainBlock& main, FieldFlow& formFlow);

}  // namespace kivo::editor
