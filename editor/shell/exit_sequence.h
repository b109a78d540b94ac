// What Alt-X on the menu bar does before the editor ends.
//
// 1. When either default message area of KIVO.$$$ is "H000", a warning asks "Exit Program
//    yes/NO?": Enter, N or n keep the editor running; Y or y go on; other keys are ignored.
// 2. After F2 with no menu item opened since (`saved`), the editor ends at once.
// 3. Otherwise KIVO.$$$ is compared with KIVO.CFG; when they differ a second warning asks
//    "Save Data YES/no?": Enter, Y or y save and end, N or n end without saving; other keys
//    (Esc among them) are ignored.
#pragma once

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Runs the sequence; answers whether the editor is to end. Throws RuntimeError on an
// input/output error of KIVO.$$$ or KIVO.CFG.
bool ConfirmExit(EditorContext& context, bool saved);

}  // namespace kivo::editor
