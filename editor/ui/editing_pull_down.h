// The pull-down of a module that edits the working copy (System, Externals, Normal, Midnight).
#pragma once

#include <functional>

#include "common/kivo_config.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/menu.h"

namespace kivo::editor {

// Runs `menu` (RunPullDown, from its first item) over `config`, which the module read from
// KIVO.$$$ on entry. Enter calls `choose`, which writes KIVO.$$$ after each form it completes.
// When the pull-down is left towards a neighbour or with Alt-X, `config` is written to KIVO.$$$
// once more; Esc leaves the file as the forms wrote it. Answers how the pull-down was left.
MenuExit RunEditingPullDown(EditorContext& context, const MenuSpec& menu, const KivoConfig& config,
                            const std::function<void(int)>& choose);

}  // namespace kivo::editor
