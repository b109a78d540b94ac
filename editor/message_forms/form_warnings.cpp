#include "editor/message_forms/form_warnings.h"

#include "editor/message_forms/form_colours.h"

namespace kivo::editor {

namespace {

constexpr std::string_view kWarningTitle = " !!! Warning !!! ";

// Opens a warning window by its corners (the right column is the shadow's) with its title
// centred on row 3.
void OpenWarning(EditorContext& context, WindowRect corners) {
  const WindowRect rect = FrameLeftOfShadow(corners);
  context.windows.Open(rect, form_colour::kWarning, form_colour::kWarning);
  const int column = (rect.width() - static_cast<int>(kWarningTitle.size())) / 2 + 1;
  context.windows.WriteAt(column, 3, kWarningTitle, form_colour::kWarningTitle);
  context.screen.SetCursorVisible(false);
}

}  // namespace

void ShowActivationWarning(EditorContext& context) {
  OpenWarning(context, {16, 8, 66, 18});
  context.windows.WriteAt(4, 5, "Before  you can ACTIVATE a message you  MUST",
                          form_colour::kWarning);
  context.windows.WriteAt(4, 6, "first set up the  TEMPLATE  directory in the",
                          form_colour::kWarning);
  context.windows.WriteAt(4, 7, "SYSTEM setup menu....!!!", form_colour::kWarning);
  context.clock.Pause(kActivationWarningTime);
  context.windows.Pop();
}

void ShowFileNotFound(EditorContext& context) {
  OpenWarning(context, {21, 8, 56, 16});
  context.windows.WriteAt(10, 5, "File not found!!!", form_colour::kWarning);
  context.keyboard.ReadKey();
  context.windows.Pop();
}

}  // namespace kivo::editor
