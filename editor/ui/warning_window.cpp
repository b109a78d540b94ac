/*
 * Shows warnings in a window that closes with its scope. The two Show functions build an
 * OpenWarning, which opens a WarningWindow and writes the lines, then wait for a time or a key.
 */
#include "editor/ui/warning_window.h"

namespace kivo::editor {

namespace {

// Opens the window of `warning` with its lines; it closes when the object goes.
class OpenWarning {
 public:
  OpenWarning(EditorContext& context, const Warning& warning)
      : window_(context, warning.corners, warning.colours) {
    int row = kWarningFirstLineRow;
    for (const std::string& line : warning.lines) window_.Line(row++, line);
  }

 private:
  WarningWindow window_;
};

}  // namespace

WarningWindow::WarningWindow(EditorContext& context, WindowRect corners,
                             const WarningColours& colours, std::string_view title)
    : context_(context),
      colours_(colours),
      window_(context.windows, FrameLeftOfShadow(corners), colours.fill, colours.fill) {
  // The window is already open here, as the members are initialised before the body runs; the
  // title row therefore counts from its frame.
  context_.screen.SetCursorVisible(false);
  Line(kWarningTitleRow, title, colours_.title);
}

void WarningWindow::Line(int row, std::string_view text) const { Line(row, text, colours_.text); }

// Writes to the innermost window of the stack, so call it while no other window is open above this
// one.
void WarningWindow::Line(int row, std::string_view text, uint8_t attribute) const {
  context_.windows.WriteCentred(row, text, attribute);
}

void ShowWarningFor(EditorContext& context, const Warning& warning,
                    std::chrono::milliseconds duration) {
  OpenWarning open(context, warning);
  context.clock.Pause(duration);
}

void ShowWarningUntilKey(EditorContext& context, const Warning& warning) {
  OpenWarning open(context, warning);
  (void)context.keyboard.ReadKey();
}

}  // namespace kivo::editor
