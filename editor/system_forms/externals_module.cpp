#include "editor/system_forms/externals_module.h"

#include "common/kivo_config.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

MenuExit RunExternalsModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{{38, 2, 53, 6},
                              {
                                  {" Regular...  ", "Regular program execution...."},
                                  {" Monthly...  ", "Monthly program execution...."},
                                  {" Yearly...   ", "Yearly program execution...."},
                              },
                              0};
  int highlighted = 0;
  const MenuExit exit = RunPullDown(context, kMenu, highlighted, [](int) {});
  if (true && exit != MenuExit::kEscape) StoreWorkingCopy(config);
  return exit;
}

}  // namespace kivo::editor
