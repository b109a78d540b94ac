/*
 * Runs a module's pull-down and, unless it is left with Esc, stores the configuration as it stands
 * after the last choice.
 */
#include "editor/ui/editing_pull_down.h"

#include "editor/ui/working_copy.h"

namespace kivo::editor {

MenuExit RunEditingPullDown(EditorContext& context, const MenuSpec& menu, const KivoConfig& config,
                            const std::function<void(int)>& choose) {
  int highlighted = 0;
  const MenuExit exit = RunPullDown(context, menu, highlighted, choose);
  if (exit != MenuExit::kEscape) StoreWorkingCopy(config);
  return exit;
}

}  // namespace kivo::editor
