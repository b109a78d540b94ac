// The template editor's key summary (F1): the window "FUNCTION KEYS" / "EDIT KEYS".
#pragma once

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Shows the window (11,3)-(69,22) until Esc; every other key is ignored.
void ShowFunctionKeys(EditorContext& context);

}  // namespace kivo::editor
