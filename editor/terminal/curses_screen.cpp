#include "editor/terminal/curses_screen.h"

#include <ncursesw/curses.h>

#include "platform/cp437.h"

namespace kivo::editor {

namespace {

// Curses colour numbers (ANSI order) of the PC colours 0..7: black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr short kAnsiOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair numbers put light grey on black (foreground 7, background 0) at pair 0: the foreground
// is stored with its low three bits flipped.
constexpr int kLightGrey = 7;

int ForegroundSlots(Palette palette) { return palette == Palette::kSixteenColours ? 16 : 8; }

int PairOf(int foreground, int background, Palette palette) {
  return background * ForegroundSlots(palette) + (foreground ^ kLightGrey);
}

}  // namespace

int CursesColourOf(int pcColour) {
  const int base = kAnsiOfPc[pcColour & 7];
  return pcColour >= 8 ? base + 8 : base;
}

CursesStyle StyleOf(uint8_t attribute, Palette palette) {
  CursesStyle style;
  const int foreground = ForegroundOf(attribute);
  const int background = BackgroundOf(attribute);
  style.blink = BlinksIn(attribute);
  switch (palette) {
    case Palette::kSixteenColours:
      style.pair = PairOf(foreground, background, palette);
      break;
    case Palette::kEightColours:
      style.pair = PairOf(foreground & 7, background, palette);
      style.bold = foreground >= 8;
      break;
    case Palette::kMonochrome:
      style.bold = foreground >= 8;
      style.reverse = background != 0;
      break;
  }
  return style;
}

Palette DetectPalette() {
  if (!has_colors()) return Palette::kMonochrome;
  if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) return Palette::kSixteenColours;
  if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) return Palette::kEightColours;
  return Palette::kMonochrome;
}

CursesScreen::CursesScreen(Palette palette) : palette_(palette) {
  if (palette_ == Palette::kMonochrome) return;
  start_color();
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  const int slots = ForegroundSlots(palette_);
  for (int pair = 1; pair < slots * 8; ++pair) {
    const int background = pair / slots;
    const int foreground = (pair % slots) ^ kLightGrey;
    init_pair(static_cast<short>(pair), static_cast<short>(CursesColourOf(foreground)),
              static_cast<short>(CursesColourOf(background)));
  }
}

void CursesScreen::WriteCell(int column, int row, Cell cell) {
  const CursesStyle style = StyleOf(cell.attribute, palette_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attributes, static_cast<short>(style.pair), nullptr);
  // The bottom-right cell answers an error (the cursor cannot move on) but is drawn.
  (void)mvwadd_wch(stdscr, row - 1, column - 1, &shown);
}

void CursesScreen::SetCursor(int column, int row, bool visible) {
  cursorColumn_ = column;
  cursorRow_ = row;
  cursorVisible_ = visible;
}

void CursesScreen::Flush() {
  wmove(stdscr, cursorRow_ - 1, cursorColumn_ - 1);
  // A terminal that cannot hide its cursor keeps showing it.
  (void)curs_set(cursorVisible_ ? 1 : 0);
  wrefresh(stdscr);
}

}  // namespace kivo::editor
