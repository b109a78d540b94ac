/*
 * Supplies the menu and kinds of the normal messages; the shared module code runs them.
 */
#include "editor/message_forms/normal_module.h"

#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/message_module.h"

namespace kivo::editor {

MenuExit RunNormalModuleWith(EditorContext& context, const TemplateEditorFunction& editTemplate) {
  // Adding or moving a row means changing kNormalKinds in the same way: row 3, counted from 0,
  // opens whatever kind stands at index 3. Labels are filled with blanks to 16 characters.
  static const MessageModule kModule{
      {{16, 2, 34, 10},
       {
           {" Welcome...     ", "Welcome - Welcome new users to the system..."},
           {" Upload...      ", "Upload - Thanks for the upload..."},
           {" Watchdog...    ", "WatchDog - Failed logons etc..."},
           {" Carrier drop...", "Carrier Drop - You dropped Carrier in RA!!!..."},
           {" Times On...    ", "Times On messages - Times a user has called..."},
           {" Keyword...     ", "Keyword messages - Sent on a keyword from RA's logfile..."},
           {" Nth Calls...   ", "Nth Calls - Sent after every Nth Call to the BBS..."},
       },
       kNormalMenuTopic},
      kNormalKinds};
  return RunMessageModule(context, kModule, editTemplate);
}

// With no replacement passed, F5 opens the ordinary template editor.
MenuExit RunNormalModule(EditorContext& context) { return RunNormalModuleWith(context, {}); }

}  // namespace kivo::editor
