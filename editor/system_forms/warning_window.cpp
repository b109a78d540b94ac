/*
 * Shows a warning in a window of its own, for a set time or until a key is pressed. Both ways
 * build an OpenWarning on the stack: its constructor opens the window and writes the texts, the
 * wait follows while the object lives, and leaving the function closes the window again.
 */
#include "editor/system_forms/warning_window.h"

#include "editor/system_forms/form_look.h"

namespace kivo::editor {

namespace {

constexpr uint8_t kWarningFill = Attr(colour::kLightCyan, colour::kBlue);
constexpr uint8_t kWarningTitle =
    static_cast<uint8_t>(Attr(colour::kRed, colour::kLightCyan) | colour::kBlink);
constexpr uint8_t kWarningText = Attr(colour::kYellow, colour::kBlue);

constexpr int kTitleRow = 3;
constexpr int kFirstLineRow = 5;

// Opens the window of `warning` and draws its texts; it closes when the object goes.
class OpenWarning {
 public:
  OpenWarning(EditorContext& context, const Warning& warning)
      : window_(context.windows, FrameLeftOfShadow(warning.corners), kWarningFill, kWarningFill) {
    context.screen.SetCursorVisible(false);
    WriteCentredInFrame(context.windows, kTitleRow, " !!! Warning !!! ", kWarningTitle);
    int row = kFirstLineRow;
    for (const std::string& line : warning.lines) {
      WriteCentredInFrame(context.windows, row++, line, kWarningText);
    }
  }

 private:
  // Held as a member so that the window outlives the constructor and closes with the object.
  ScopedWindow window_;
};

}  // namespace

void WriteCentredInFrame(WindowStack& windows, int row, const std::string& text,
                         uint8_t attribute) {
  const int inside = windows.current().width() - 2;
  const int length = static_cast<int>(text.size());
  // Column 1 is the frame. With 10 columns inside, 5 characters start at 2 + (10 - 5) / 2 = 4; a
  // text that fills the inside or is longer starts at 2.
  const int column = 2 + (inside > length ? (inside - length) / 2 : 0);
  windows.WriteAt(column, row, text, attribute);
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
