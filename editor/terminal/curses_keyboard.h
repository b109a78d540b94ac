// The keyboard of the editor on a terminal: keys read through ncurses and translated into
// BIOS-style codes (curses_keys.h).
//
// Before it waits for a key, the keyboard shows the screen model on the terminal (only what
// changed), so the editor's code never flushes by hand: whatever it drew is on the terminal
// while the user decides. A resize redraws the screen; while the terminal is too small for it,
// keys are dropped (the user cannot see what they would do). An Esc followed at once by a
// letter, "=" or F2 is the Alt key; an Esc with nothing behind it is Escape.
#pragma once

#include <deque>

#include "editor/terminal/curses_keys.h"
#include "editor/terminal/curses_terminal.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace kivo::editor {

class CursesKeyboard : public Keyboard {
 public:
  CursesKeyboard(CursesTerminal& terminal, const TextScreen& screen)
      : terminal_(terminal), screen_(screen) {}

  KeyCode ReadKey() override;
  bool KeyPressed() override;

 private:
  std::optional<CursesInput> NextInput(bool wait);
  void Take(CursesInput input);

  CursesTerminal& terminal_;
  const TextScreen& screen_;
  std::deque<CursesInput> readAhead_;  // read after an Esc that turned out to be Escape
  std::deque<KeyCode> keys_;           // translated, not yet handed out
};

}  // namespace kivo::editor
