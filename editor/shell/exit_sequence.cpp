/*
 * Decides whether the editor may end, with at most two questions on the way. ConfirmExit checks
 * the default areas, then the `saved` flag, then the files, and stops at the first step that
 * settles the answer. Both questions wait in Ask and differ in what Enter means. KIVO.CFG is
 * written only after a yes to the second one.
 */
#include "editor/shell/exit_sequence.h"

#include <string_view>

#include "common/kivo_config.h"
#include "editor/shell/config_files.h"
#include "editor/ui/colours.h"
#include "editor/ui/warning_window.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kSaveWarning = {21, 8, 56, 19};
constexpr int kAnswerColumn = 28;  // the cursor, inside the window
constexpr int kQuestionRow = 7;
constexpr std::string_view kUnsetArea = "H000";
constexpr std::string_view kTitle = "!!! Warning !!!";

// Waits in the open warning for a key that answers its question, the cursor after it: true for
// yes, false for no. Enter answers `enterMeans`; other keys are ignored.
bool Ask(EditorContext& context, std::string_view yesKeys, std::string_view noKeys,
         bool enterMeans) {
  TextScreen& screen = context.screen;
  // SetCursor takes screen positions, so the positions inside the window are converted first.
  screen.SetCursor(context.windows.ScreenColumn(kAnswerColumn),
                   context.windows.ScreenRow(kQuestionRow));
  screen.SetCursorVisible(true);
  for (;;) {
    const KeyCode key = context.keyboard.ReadKey();
    const char c = static_cast<char>(KeyChar(key));
    bool answer = false;
    // Enter is tested before the key lists because its meaning comes from the caller.
    if (key == keys::kEnter) {
      answer = enterMeans;
    } else if (c != 0 && yesKeys.find(c) != std::string_view::npos) {
      answer = true;
    } else if (c != 0 && noKeys.find(c) != std::string_view::npos) {
      answer = false;
    } else {
      continue;
    }
    screen.SetCursorVisible(false);
    return answer;
  }
}

bool AreasUnset(const KivoConfig& config) {
  return config.main().setup().defaultSysopArea() == kUnsetArea ||
         config.main().setup().defaultUserArea() == kUnsetArea;
}

bool ExitWithAreasUnset(EditorContext& context) {
  const uint8_t text = Attr(colour::kBlue, colour::kLightCyan);
  // The warning is a local object, so it still exists while Ask, called in the return statement,
  // waits for the key.
  const WarningWindow window(
      context, kWarningCorners,
      {text, static_cast<uint8_t>(Attr(colour::kRed, colour::kLightCyan) | colour::kBlink),
       Attr(colour::kYellow, colour::kLightCyan)},
      kTitle);
  window.Line(5, "Message Areas NOT setup!!!");
  window.Line(kQuestionRow, "Exit Program yes/NO?", text);
  // Enter counts as the answer in capitals, here NO.
  return Ask(context, "Yy", "Nn", false);
}

bool SaveBeforeExit(EditorContext& context) {
  const uint8_t text = Attr(colour::kLightCyan, colour::kBlue);
  const uint8_t note = Attr(colour::kLightGrey, colour::kBlue);
  const WarningWindow window(
      context, kSaveWarning,
      {text, static_cast<uint8_t>(Attr(colour::kRed, colour::kBlue) | colour::kBlink),
       Attr(colour::kYellow, colour::kBlue)},
      kTitle);
  window.Line(5, "Data has NOT been Saved!!!");
  window.Line(kQuestionRow, "Save Data YES/no?", text);
  window.Line(9, "NOTE:=", Attr(colour::kGreen, colour::kBlue));
  window.Line(10, "KIVO.CFG in current directory", note);
  window.Line(11, " will be overwritten!", note);
  // Enter means yes here. The answer decides only about saving; the editor ends either way.
  return Ask(context, "Yy", "Nn", true);
}

}  // namespace

bool ConfirmExit(EditorContext& context, bool saved) {
  KivoConfig config;
  LoadWorkingCopy(config);
  // The question is asked only when an area is unset, and a no to it is the one answer that keeps
  // the editor running. It comes before the test of `saved`, so saving does not skip it.
  if (AreasUnset(config) && !ExitWithAreasUnset(context)) return false;
  if (saved) return true;
  if (!WorkingCopyDiffers()) return true;
  // An error while saving throws past the return below, so the caller is not told to end as if the
  // data had been written.
  if (SaveBeforeExit(context)) SaveWorkingCopyAsConfig();
  return true;
}

}  // namespace kivo::editor
