/*
 * Runs the System pull-down on a working copy of the configuration, which is loaded once and
 * handed to whichever form the user picks.
 */
#include "editor/system_forms/system_module.h"

#include "common/kivo_config.h"
#include "editor/system_forms/default_message_form.h"
#include "editor/system_forms/system_setup_form.h"
#include "editor/ui/editing_pull_down.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

namespace {

constexpr int kSystemHelp = 830;

}  // namespace

MenuExit RunSystemModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{
      {6, 2, 22, 5},
      {
          {" System...    ", "Setup Paths to message template files, Config.RA etc..."},
          {" Msgs setup...", "Default Message settings..."},
      },
      kSystemHelp};
  return RunEditingPullDown(context, kMenu, config, [&](int item) {
    if (item == 0) {
      RunSystemSetupForm(context, config);
    } else {
      RunDefaultMessageForm(context, config);
    }
    // Follows either form however it was left, so what the form put into the configuration is
    // stored before the menu goes on.
    StoreWorkingCopy(config);
  });
}

}  // namespace kivo::editor
