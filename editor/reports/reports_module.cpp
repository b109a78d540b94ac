#include "editor/reports/reports_module.h"

#include "common/kivo_config.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

MenuExit RunReportsModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{
      {51, 2, 69, 8},
      {
          {" System Report..", "Report of System configuration..."},
          {" Normal msgs... ", "Report of Normal messages configuration..."},
          {" Midnight msgs..", "Report of Midnight messages configuration..."},
          {" Externals...   ", "Report of External programs configuration..."},
          {" Global Report..", "Report of All KIVO configuration, system & messages..."},
      },
      0};
  int highlighted = 0;
  return RunPullDown(context, kMenu, highlighted, [](int) {});
}

}  // namespace kivo::editor
