/*
 * Paints the shell's fixed screen parts from two constant tables, the menu-bar items and the
 * status-line keys. The drawing functions keep no state: the caller passes the selected item and
 * the active flag each time, and both rows are blanked and written anew. The item table also
 * serves the main loop, which takes its Alt keys from it.
 */
#include "editor/shell/shell_screen.h"

#include "editor/ui/colours.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/status_line.h"

namespace kivo::editor {

namespace {

constexpr uint8_t kLightShade = 0xB0;  // ░
constexpr uint8_t kBackground = Attr(colour::kLightBlue, colour::kLightGrey);
constexpr uint8_t kBottomRow = Attr(colour::kWhite, colour::kBlack);

// The keys on the status line: the key's name in red, its word in black.
struct StatusKey {
  // Columns are absolute, and each word starts one blank after its key: "Alt-X" at 21 takes five
  // columns, so "Exit" stands at 27. A changed key name needs its word column changed too.
  int keyColumn;
  std::string_view key;
  int wordColumn;
  std::string_view word;
};
constexpr StatusKey kHelpKey = {3, "F1", 6, "Help"};
constexpr StatusKey kBarKeys[] = {
    {12, "F2", 15, "Save"},
    {21, "Alt-X", 27, "Exit"},
    {33, "F10", 37, "Menu"},
};

void DrawStatusKey(TextScreen& screen, const StatusKey& key) {
  screen.WriteText(key.keyColumn, kStatusRow, key.key, kStatusKey);
  screen.WriteText(key.wordColumn, kStatusRow, key.word, kStatusText);
}

// The column where an item's title starts: its hot letter is its first non-blank character.
int TitleColumn(const MenuBarItem& item) {
  // " System " has its hot letter at column 6 and one leading blank, so the title starts at column
  // 5. The title must hold a non-blank character.
  return item.hotColumn - static_cast<int>(item.title.find_first_not_of(' '));
}

}  // namespace

const std::array<MenuBarItem, kMenuBarItemCount>& MenuBarItems() {
  // Built once and kept for the whole run, so the references handed out stay valid.
  static const std::array<MenuBarItem, kMenuBarItemCount> kItems = {{
      {" \xF0 ", 3, kKeyAltEquals, "About KIVO..."},
      {" System ", 6, AltKey('S'), "System Setup - BBS Name, Sysop Name etc..."},
      {" Normal ", 16, AltKey('N'), "Normal Messages - Sent every time program runs..."},
      {" Midnight ", 26, AltKey('M'), "Midnight Messages - Sent once a day..."},
      {" Externals ", 38, AltKey('E'), "Externals - KIVO can run a program or batchfile for you.."},
      {" Reports ", 51, AltKey('R'), "Reports - export configuration to an ascii text file..."},
      {" Help ", 70, AltKey('H'), "Help - Context sensitive on-line help..."},
  }};
  return kItems;
}

const MenuBarItem& MenuBarItemNumber(int item) {
  // The index is not checked: `item` must be 1 to 7.
  return MenuBarItems()[static_cast<size_t>(item - 1)];
}

void DrawBackground(TextScreen& screen) {
  screen.Fill(1, 1, kScreenColumns, kScreenRows - 1, kLightShade, kBackground);
  screen.Fill(1, kScreenRows, kScreenColumns, 1, ' ', kBottomRow);
}

void DrawMenuBar(TextScreen& screen, int selected, bool barActive) {
  screen.Fill(1, 1, kScreenColumns, 1, ' ', kMenuText);
  for (int number = 1; number <= kMenuBarItemCount; ++number) {
    const MenuBarItem& item = MenuBarItemNumber(number);
    const bool highlighted = barActive && number == selected;
    screen.WriteText(TitleColumn(item), 1, item.title, highlighted ? kMenuHighlight : kMenuText);
    const uint8_t hot = static_cast<uint8_t>(item.title[item.title.find_first_not_of(' ')]);
    // Put after the title, which would otherwise overwrite the hot letter with its own colour.
    screen.Put(item.hotColumn, 1,
               Cell{hot, highlighted ? kMenuHotLetterHighlight : kMenuHotLetter});
  }
}

void DrawShellStatus(TextScreen& screen, int selected, bool barActive) {
  screen.Fill(1, kStatusRow, kScreenColumns, 1, ' ', kStatusText);
  DrawStatusKey(screen, kHelpKey);
  if (barActive) {
    // The description takes the place of the F2, Alt-X and F10 hints; F1 is already drawn and
    // shows in both states.
    ShowMenuStatus(screen, MenuBarItemNumber(selected).description);
    return;
  }
  for (const StatusKey& key : kBarKeys) DrawStatusKey(screen, key);
}

}  // namespace kivo::editor
