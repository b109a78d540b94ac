#include "editor/message_forms/form_warnings.h"

#include "editor/ui/form_colours.h"

namespace kivo::editor {

namespace {

constexpr std::string_view kWarningTitle = " !!! Warning !!! ";

// Opens a warning window by its corners (the right column is the shadow's) with its title
// centred on row 3.
void OpenWarning(EditorContext& context, WindowRect corners) {
  context.windows.Open(FrameLeftOfShadow(corners), kMessageFormColours.warning.fill,
                       kMessageFormColours.warning.fill);
  context.windows.WriteCentred(3, kWarningTitle, kMessageFormColours.warning.title);
  context.screen.SetCursorVisible(false);
}

}  // namespace

void ShowActivationWarning(EditorContext& context) {
  OpenWarning(context, {16, 8, 66, 18});
  context.windows.WriteAt(4, 5, "Before  you can ACTIVATE a message you  MUST",
                          kMessageFormColours.warning.text);
  context.windows.WriteAt(4, 6, "first set up the  TEMPLATE  directory in the",
                          kMessageFormColours.warning.text);
  context.windows.WriteAt(4, 7, "SYSTEM setup menu....!!!", kMessageFormColours.warning.text);
  context.clock.Pause(kActivationWarningTime);
  context.windows.Pop();
}

void ShowFileNotFound(EditorContext& context) {
  OpenWarning(context, {21, 8, 56, 16});
  context.windows.WriteAt(10, 5, "File not found!!!", kMessageFormColours.warning.text);
  context.keyboard.ReadKey();
  context.windows.Pop();
}

}  // namespace kivo::editor
