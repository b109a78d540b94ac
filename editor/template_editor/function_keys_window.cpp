/*
 * Draws a help window of fixed text and holds it until Esc. ShowFunctionKeys opens the window, has
 * DrawGroup write each heading with its list below, and then reads keys; the ScopedWindow closes
 * the window on return. The rows are set by hand, so a longer list needs the second group moved
 * and may need a taller window.
 */
#include "editor/template_editor/function_keys_window.h"

#include <array>
#include <string_view>

#include "editor/ui/colours.h"
#include "editor/ui/editor_keys.h"

namespace kivo::editor {

namespace {

// Corners as the editor gives them: the right column is the shadow's.
constexpr WindowRect kWindow = FrameLeftOfShadow({11, 3, 69, 22});
constexpr uint8_t kWindowAttribute = Attr(colour::kBlack, colour::kLightGrey);
constexpr uint8_t kHeadingAttribute = Attr(colour::kBlue, colour::kLightGrey);
constexpr int kItemColumn = 5;

constexpr std::array<std::string_view, 5> kFunctionKeys = {
    "F1     - Help ( this screen )",
    "F2     - Save ( a .BAK file is created )",
    "F5     - MetaString Selection - (Enter to Select)",
    "Alt-F2 - Save as ( No .BAK file is created )",
    "F10    - Toggle Menu On/Off",
};
constexpr std::array<std::string_view, 8> kEditKeys = {
    "INS          - Insert/TypeOver Mode",
    "CAPS         - Caps lock",
    "Ctrl+Y       - Delete a line",
    "DEL          - Delete a character",
    "HOME         - Goto Start of Text",
    "END          - Goto End of Text",
    "Arrow Keys   - Move cursor direction of arrow",
    "PGUP,PGDN    - Page Up, Page Down",
};

// Writes a heading centred on `row` and the items on the rows below it.
template <size_t N>
void DrawGroup(WindowStack& windows, int row, std::string_view heading,
               const std::array<std::string_view, N>& items) {
  // Columns count from 1, hence the + 1: in a window 58 wide, the 13 characters of "FUNCTION KEYS"
  // start at (58 - 13) / 2 + 1 = 23.
  const int column = (kWindow.width() - static_cast<int>(heading.size())) / 2 + 1;
  windows.WriteAt(column, row, heading, kHeadingAttribute);
  for (size_t i = 0; i < N; ++i) {
    windows.WriteAt(kItemColumn, row + 1 + static_cast<int>(i), items[i], kWindowAttribute);
  }
}

}  // namespace

void ShowFunctionKeys(EditorContext& context) {
  ScopedWindow window(context.windows, kWindow, kWindowAttribute, kWindowAttribute);
  context.screen.SetCursorVisible(false);
  DrawGroup(context.windows, 2, "FUNCTION KEYS", kFunctionKeys);
  // The first group's five items end on row 7, which leaves row 8 blank; these eight run from row
  // 10 to 17.
  DrawGroup(context.windows, 9, "EDIT KEYS", kEditKeys);
  while (!IsEscapeKey(context.keyboard.ReadKey())) {
  }
}

}  // namespace kivo::editor
