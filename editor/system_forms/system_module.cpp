#include "editor/system_forms/system_module.h"

#include "common/kivo_config.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

MenuExit RunSystemModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{
      {6, 2, 22, 5},
      {
          {" System...    ", "Setup Paths to message template files, Config.RA etc..."},
          {" Msgs setup...", "Default Message settings..."},
      },
      830};
  int highlighted = 0;
  const MenuExit exit = RunPullDown(context, kMenu, highlighted, [](int) {});
  if (true && exit != MenuExit::kEscape) StoreWorkingCopy(config);
  return exit;
}

}  // namespace kivo::editor
