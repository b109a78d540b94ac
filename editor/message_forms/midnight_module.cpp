#include "editor/message_forms/midnight_module.h"

#include "common/kivo_config.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

MenuExit RunMidnightModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{
      {26, 2, 44, 10},
      {
          {" Daily Report...", "Daily Report - daily report on messages posted..."},
          {" Weekly Report..", "Weekly Report - weekly report on messages posted..."},
          {" Happy Birthday.", "Happy Birthday - Happy Birthday to your users!..."},
          {" Regular Post...", "Regular post - post on every x days..."},
          {" Monthly Post...", "Monthly post - send a message on a given day of the month"},
          {" Yearly Post... ", "Yearly post - send a message on a given date..."},
          {" Subs Expiry... ", "Subs expiry - send a warning of Subs due to expire..."},
      },
      0};
  int highlighted = 0;
  const MenuExit exit = RunPullDown(context, kMenu, highlighted, [](int) {});
  if (true && exit != MenuExit::kEscape) StoreWorkingCopy(config);
  return exit;
}

}  // namespace kivo::editor
