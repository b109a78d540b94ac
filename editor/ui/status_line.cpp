/*
 * Writes the status line; the menu and field variants put a bar before their text and hand it to
 * ShowStatusText, which blanks the old text first.
 */
#include "editor/ui/status_line.h"

#include <string>

#include "editor/ui/colours.h"

namespace kivo::editor {

namespace {
constexpr char kBar = static_cast<char>(0xB3);  // │ in code page 437
}

void ShowStatusText(TextScreen& screen, std::string_view text) {
  screen.Fill(kStatusTextColumn, kStatusRow, kScreenColumns - kStatusTextColumn + 1, 1, ' ',
              kStatusText);
  screen.WriteText(kStatusTextColumn, kStatusRow, text, kStatusText);
}

void ShowMenuStatus(TextScreen& screen, std::string_view description) {
  std::string text;
  text += kBar;
  text += ' ';
  text += description;
  ShowStatusText(screen, text);
}

void ShowFieldStatus(TextScreen& screen, std::string_view text) {
  std::string line = "  ";
  line += kBar;
  line += ' ';
  line += text;
  // The 62 include the four leading characters, so texts under 58 are padded and longer ones pass
  // uncut.
  if (line.size() < 62) line.resize(62, ' ');
  ShowStatusText(screen, line);
}

}  // namespace kivo::editor
