#include "editor/message_forms/normal_module.h"

#include "common/kivo_config.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

MenuExit RunNormalModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{
      {16, 2, 34, 10},
      {
          {" Welcome...     ", "Welcome - Welcome new users to the system..."},
          {" Upload...      ", "Upload - Thanks for the upload..."},
          {" Watchdog...    ", "WatchDog - Failed logons etc..."},
          {" Carrier drop...", "Carrier Drop - You dropped Carrier in RA!!!..."},
          {" Times On...    ", "Times On messages - Times a user has called..."},
          {" Keyword...     ", "Keyword messages - Sent on a keyword from RA's logfile..."},
          {" Nth Calls...   ", "Nth Calls - Sent after every Nth Call to the BBS..."},
      },
      0};
  int highlighted = 0;
  const MenuExit exit = RunPullDown(context, kMenu, highlighted, [](int) {});
  if (true && exit != MenuExit::kEscape) StoreWorkingCopy(config);
  return exit;
}

}  // namespace kivo::editor
