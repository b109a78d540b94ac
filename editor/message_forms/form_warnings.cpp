#include "editor/message_forms/form_warnings.h"

#include "editor/ui/form_colours.h"
#include "editor/ui/warning_window.h"

namespace kivo::editor {

namespace {

constexpr WarningColours kColours = kMessageFormColours.warning;

}  // namespace

void ShowActivationWarning(EditorContext& context) {
  const WarningWindow window(context, {16, 8, 66, 18}, kColours);
  // The three lines stand as a block, each from the column of the widest.
  context.windows.WriteAt(4, 5, "Before  you can ACTIVATE a message you  MUST", kColours.text);
  context.windows.WriteAt(4, 6, "first set up the  TEMPLATE  directory in the", kColours.text);
  context.windows.WriteAt(4, 7, "SYSTEM setup menu....!!!", kColours.text);
  context.clock.Pause(kActivationWarningTime);
}

void ShowFileNotFound(EditorContext& context) {
  ShowWarningUntilKey(context, {kSmallWarningCorners, kColours, {"File not found!!!"}});
}

}  // namespace kivo::editor
