#include "editor/shell/exit_sequence.h"

#include <string_view>

#include "common/kivo_config.h"
#include "editor/shell/config_files.h"
#include "editor/ui/colours.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kAreasWarning = {21, 8, 56, 17};
constexpr WindowRect kSaveWarning = {21, 8, 56, 19};
constexpr int kAnswerColumn = 28;  // the cursor, inside the window
constexpr int kQuestionRow = 7;
constexpr std::string_view kUnsetArea = "H000";

constexpr uint8_t kWarningTitle =
    static_cast<uint8_t>(Attr(colour::kRed, colour::kLightCyan) | colour::kBlink);

// A warning window: its texts centred on their rows, the cursor after the question.
class WarningWindow {
 public:
  WarningWindow(EditorContext& context, WindowRect corners, uint8_t text)
      : context_(context),
        frame_(FrameLeftOfShadow(corners)),
        window_(context.windows, frame_, text, text) {}

  void Line(int row, std::string_view text, uint8_t attribute) {
    const int inside = frame_.width() - 2;
    const int column = 2 + (inside - static_cast<int>(text.size())) / 2;
    context_.windows.WriteAt(column, row, text, attribute);
  }

  // Waits for a key that answers the question: true for yes, false for no.
  bool Ask(std::string_view yesKeys, std::string_view noKeys, bool enterMeans) {
    TextScreen& screen = context_.screen;
    screen.SetCursor(context_.windows.ScreenColumn(kAnswerColumn),
                     context_.windows.ScreenRow(kQuestionRow));
    screen.SetCursorVisible(true);
    for (;;) {
      const KeyCode key = context_.keyboard.ReadKey();
      const char c = static_cast<char>(KeyChar(key));
      bool answer = false;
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

 private:
  EditorContext& context_;
  WindowRect frame_;
  ScopedWindow window_;
};

bool AreasUnset(const KivoConfig& config) {
  return config.main().setup().defaultSysopArea() == kUnsetArea ||
         config.main().setup().defaultUserArea() == kUnsetArea;
}

bool ExitWithAreasUnset(EditorContext& context) {
  WarningWindow window(context, kAreasWarning, Attr(colour::kBlue, colour::kLightCyan));
  window.Line(3, "!!! Warning !!!", kWarningTitle);
  window.Line(5, "Message Areas NOT setup!!!", Attr(colour::kYellow, colour::kLightCyan));
  window.Line(kQuestionRow, "Exit Program yes/NO?", Attr(colour::kBlue, colour::kLightCyan));
  return window.Ask("Yy", "Nn", false);
}

bool SaveBeforeExit(EditorContext& context) {
  const uint8_t text = Attr(colour::kLightCyan, colour::kBlue);
  const uint8_t note = Attr(colour::kLightGrey, colour::kBlue);
  WarningWindow window(context, kSaveWarning, text);
  window.Line(3, "!!! Warning !!!",
              static_cast<uint8_t>(Attr(colour::kRed, colour::kBlue) | colour::kBlink));
  window.Line(5, "Data has NOT been Saved!!!", Attr(colour::kYellow, colour::kBlue));
  window.Line(kQuestionRow, "Save Data YES/no?", text);
  window.Line(9, "NOTE:=", Attr(colour::kGreen, colour::kBlue));
  window.Line(10, "KIVO.CFG in current directory", note);
  window.Line(11, " will be overwritten!", note);
  return window.Ask("Yy", "Nn", true);
}

}  // namespace

bool ConfirmExit(EditorContext& context, bool saved) {
  KivoConfig config;
  LoadWorkingCopy(config);
  if (AreasUnset(config) && !ExitWithAreasUnset(context)) return false;
  if (saved) return true;
  if (!WorkingCopyDiffers()) return true;
  if (SaveBeforeExit(context)) SaveWorkingCopyAsConfig();
  return true;
}

}  // namespace kivo::editor
