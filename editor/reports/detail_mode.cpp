/*
 * Shows a small window and reads keys until one of them decides the detail mode or cancels. The
 * window object lives as long as the call, so each return also ends the window.
 */
#include "editor/reports/detail_mode.h"

#include "editor/reports/report_screen.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kDetailFrame{25, 10, 56, 16};

}  // namespace

std::optional<ReportDetail> ChooseDetailMode(EditorContext& context) {
  WindowStack& windows = context.windows;
  ScopedWindow window(windows, kDetailFrame, kReportWindow, kReportWindow);
  windows.WriteCentred(2, "\xB0\xB0\xB0 Select \xB0\xB0\xB0", kReportPrompt);
  windows.WriteAt(4, 4, "1 - ALL details", kReportWindow);
  windows.WriteAt(4, 5, "2 - Only Active Messages", kReportWindow);
  context.screen.SetCursorVisible(false);
  for (;;) {
    const KeyCode key = context.keyboard.ReadKey();
    if (key == keys::kEscape) return std::nullopt;
    // Help decides nothing: once it returns, the loop goes on to wait for the next key.
    if (key == FunctionKey(1)) context.help.Show(kReportsHelpTopic);
    const uint8_t c = KeyChar(key);
    if (c == '1') return ReportDetail::kAll;
    if (c == '2') return ReportDetail::kActiveOnly;
  }
}

}  // namespace kivo::editor
