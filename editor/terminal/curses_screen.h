// The ncurses backend of the text screen: cells are drawn into curses' standard screen with
// code page 437 shown as Unicode and the PC colours as colour pairs.
//
// Colours: a terminal with 16 colours or more gets the 16 PC foregrounds as they are; one with
// eight shows the bright foregrounds (8..15) as bold, which terminals of eight colours show
// bright. Backgrounds are the eight normal colours; the blink bit becomes curses' blink. A
// terminal without colours shows a coloured background in reverse video. Pair 0 is light grey
// on black, the PC's own default, so that terminals with 64 pairs (screen, the Linux console)
// hold all 64 combinations of eight colours.
#pragma once

#include <cstdint>

#include "platform/text_screen.h"

namespace kivo::editor {

enum class Palette { kMonochrome, kEightColours, kSixteenColours };

// How one PC attribute is shown.
struct CursesStyle {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CursesStyle&) const = default;
};

CursesStyle StyleOf(uint8_t attribute, Palette palette);

// The curses colour number of PC colour 0..15 (0..7 on a palette of eight).
int CursesColourOf(int pcColour);

// The palette the current curses terminal can show.
Palette DetectPalette();

class CursesScreen : public ScreenBackend {
 public:
  // Curses must be running; defines the colour pairs of `palette`.
  explicit CursesScreen(Palette palette);

  void WriteCell(int column, int row, Cell cell) override;
  void SetCursor(int column, int row, bool visible) override;
  void Flush() override;

 private:
  Palette palette_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
};

}  // namespace kivo::editor
