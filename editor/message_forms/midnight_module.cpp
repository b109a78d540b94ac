/*
 * Describes the midnight pull-down and hands it to the shared module code, which does the loading,
 * editing and storing.
 */
#include "editor/message_forms/midnight_module.h"

#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/message_module.h"

namespace kivo::editor {

MenuExit RunMidnightModuleWith(EditorContext& context, const TemplateEditorFunction& editTemplate) {
  // Built once, on the first call. The rows must keep the order of kMidnightKinds, because a
  // chosen row is looked up there by position; each label is padded to 16 characters.
  static const MessageModule kModule{
      {{26, 2, 44, 10},
       {
           {" Daily Report...", "Daily Report - daily report on messages posted..."},
           {" Weekly Report..", "Weekly Report - weekly report on messages posted..."},
           {" Happy Birthday.", "Happy Birthday - Happy Birthday to your users!..."},
           {" Regular Post...", "Regular post - post on every x days..."},
           {" Monthly Post...", "Monthly post - send a message on a given day of the month"},
           {" Yearly Post... ", "Yearly post - send a message on a given date..."},
           {" Subs Expiry... ", "Subs expiry - send a warning of Subs due to expire..."},
       },
       kMidnightMenuTopic},
      kMidnightKinds};
  return RunMessageModule(context, kModule, editTemplate);
}

// The empty function makes F5 use EditTemplate.
MenuExit RunMidnightModule(EditorContext& context) { return RunMidnightModuleWith(context, {}); }

}  // namespace kivo::editor
