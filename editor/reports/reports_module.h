#pragma once

#include "editor/ui/editor_context.h"
#include "editor/ui/menu.h"

namespace kivo::editor {

// Runs the pull-down of this module from the menu bar and answers how it was left.
MenuExit RunReportsModule(EditorContext& context);

}  // namespace kivo::editor
