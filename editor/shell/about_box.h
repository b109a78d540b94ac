// The about box of the menu bar's first item: the product name and an OK button; Enter or Esc
// closes it.
#pragma once

#include "editor/ui/editor_context.h"

namespace kivo::editor {

void ShowAboutBox(EditorContext& context);

}  // namespace kivo::editor
