// The shell's own parts of the screen: the background, the menu bar on row 1 and the status
// line on row 24.
//
// The menu bar holds seven items; each title is shown in black on light grey with its hot
// letter in red at a fixed column, the selected item in black on light green while the bar is
// active. The status line names the keys (F1 Help, and while the bar is not active F2 Save,
// Alt-X Exit, F10 Menu) and, while the bar is active, the selected item's description.
#pragma once

#include <array>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace kivo::editor {

inline constexpr int kMenuBarItemCount = 7;
// The items by number (1..7).
inline constexpr int kAboutItem = 1;
inline constexpr int kSystemItem = 2;
inline constexpr int kReportsItem = 6;
inline constexpr int kHelpItem = 7;

// The help topic of the menu bar: its line in KIVO.DOC.
inline constexpr int kMenuBarHelpTopic = 731;

struct MenuBarItem {
  std::string_view title;  // code page 437, with its blanks
  int hotColumn;           // the screen column of the hot letter
  KeyCode altKey;          // selects the item
  std::string_view description;
};

// Items 1..7 at indexes 0..6.
const std::array<MenuBarItem, kMenuBarItemCount>& MenuBarItems();
const MenuBarItem& MenuBarItemNumber(int item);

// Rows 1-24 filled with "░" in light blue on light grey, row 25 blank in white on black.
void DrawBackground(TextScreen& screen);
// Row 1 with `selected` (1..7) highlighted when `barActive`.
void DrawMenuBar(TextScreen& screen, int selected, bool barActive);
// Row 24 as the main loop shows it.
void DrawShellStatus(TextScreen& screen, int selected, bool barActive);

}  // namespace kivo::editor
