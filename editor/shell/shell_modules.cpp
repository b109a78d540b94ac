/*
 * Supplies the runners of the pull-down modules; their order counts, because the main loop indexes
 * them with the menu-bar item number minus 2.
 */
#include "editor/shell/shell_modules.h"

#include "editor/message_forms/midnight_module.h"
#include "editor/message_forms/normal_module.h"
#include "editor/reports/reports_module.h"
#include "editor/system_forms/externals_module.h"
#include "editor/system_forms/system_module.h"

namespace kivo::editor {

ShellModules StandardModules() {
  return ShellModules{
      {RunSystemModule, RunNormalModule, RunMidnightModule, RunExternalsModule, RunReportsModule}};
}

}  // namespace kivo::editor
