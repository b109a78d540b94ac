/*
 * Prepares the screen, hands control to the main loop, and once Run returns leaves a cleared
 * screen with a visible cursor.
 */
#include "editor/shell/editor_session.h"

#include "editor/shell/main_loop.h"
#include "editor/shell/shell_screen.h"
#include "editor/ui/colours.h"

namespace kivo::editor {

void RunEditorSession(EditorContext& context, const ShellModules& modules) {
  context.screen.Clear();
  DrawBackground(context.screen);
  MainLoop loop(context, modules);
  loop.Run();
  context.screen.Clear(Attr(colour::kWhite, colour::kBlack));
  context.screen.SetCursorVisible(true);
}

}  // namespace kivo::editor
