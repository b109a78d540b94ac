// One session of the editor on a screen, from the background to the last screen: the start-up
// screen (background, menu bar, status line), the main loop until the exit sequence lets the
// editor end, then a cleared screen in white on black with the cursor shown. KIVO.$$$ must be
// claimed and filled before (working_copy_claim.h) and is removed by the caller afterwards.
#pragma once

#include "editor/shell/shell_modules.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

void RunEditorSession(EditorContext& context, const ShellModules& modules);

}  // namespace kivo::editor
