/*
 * Asks for a report file name and returns it once it is free to use or its overwriting is
 * confirmed. ChooseReportFile loops over the name field, and AskOverwrite turns the answer to the
 * warning into one of three outcomes that end the loop or repeat it.
 */
#include "editor/reports/file_choice.h"

#include "editor/reports/report_screen.h"
#include "editor/ui/line_field.h"
#include "editor/ui/window_stack.h"
#include "platform/shared_file.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kNameFrame{6, 9, 75, 13};
constexpr int kNameLength = 65;
constexpr WindowRect kWarningFrame{27, 11, 53, 17};

enum class Overwrite { kAccept, kAskAgain, kCancel };

// Waits for Y, N or Esc. The warning window ends when the function returns, before the caller acts
// on the answer.
Overwrite AskOverwrite(EditorContext& context) {
  ScopedWindow window(context.windows, kWarningFrame, kReportWarning, kReportWarning);
  context.windows.WriteCentred(2, "\xB0\xB0 !!!WARNING!!! \xB0\xB0", kReportWarning);
  context.windows.WriteCentred(4, "File already exists", kReportWarningText);
  context.windows.WriteCentred(6, "OverWrite Y/N?", kReportWarningText);
  for (;;) {
    const KeyCode key = context.keyboard.ReadKey();
    if (key == keys::kEscape) return Overwrite::kCancel;
    const uint8_t c = KeyChar(key);
    if (c == 'Y' || c == 'y') return Overwrite::kAccept;
    if (c == 'N' || c == 'n') return Overwrite::kAskAgain;
  }
}

}  // namespace

std::optional<std::string> ChooseReportFile(EditorContext& context) {
  WindowStack& windows = context.windows;
  ScopedWindow window(windows, kNameFrame, kReportWindow, kReportWindow);
  windows.WriteAt(3, 2, "Enter the Path and Filename for this Report...", kReportPrompt);
  LineFieldSpec field;
  field.charClass = CharClass::kPath;
  field.maxLength = kNameLength;
  field.column = windows.ScreenColumn(3);
  field.row = windows.ScreenRow(4);
  field.fieldAttribute = kReportField;
  field.initialAttribute = kReportField;
  field.upperCase = true;
  field.helpTopic = kReportsHelpTopic;

  // Declared outside the loop, so after an N the field is handed the name entered before and not
  // an empty one.
  std::string name;
  for (;;) {
    // Set afresh for each pass, so no state from the previous edit reaches the next one.
    char formState = kFormNormal;
    if (EditLineField(context, name, field, formState).escaped || name.empty()) {
      return std::nullopt;
    }
    // A name with no existing file is accepted at once, without the warning.
    if (!FileExists(name)) return name;
    switch (AskOverwrite(context)) {
      case Overwrite::kAccept:
        return name;
      case Overwrite::kCancel:
        return std::nullopt;
      case Overwrite::kAskAgain:
        // Leaves only the switch; the surrounding loop then edits the name again.
        break;
    }
  }
}

}  // namespace kivo::editor
