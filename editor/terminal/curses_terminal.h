// The editor's terminal: ncurses running on a terminal for the lifetime of the object, and the
// terminal given back as it was however the editor ends.
//
// Construction sets the locale (code page 437 is drawn as UTF-8: a locale whose character set
// is not UTF-8 is switched to C.UTF-8 for the character type), starts curses in raw mode
// without echo, with keypad decoding, the extra key sequences of curses_keys.h and a short Esc
// delay (50 ms, unless ESCDELAY is set), and hides the cursor. Destruction ends curses, which
// restores the terminal's modes and screen. When `restoreOnSignals` is set, SIGINT, SIGTERM,
// SIGHUP and SIGQUIT also give the terminal back (attributes, cursor, keypad, the normal
// screen, the terminal modes saved at the start) before the process dies of the signal;
// signals the caller ignores stay ignored.
//
// Present draws the TextScreen model at the top left of the terminal, only the cells that
// changed. A terminal smaller than 80 x 25 shows instead one line asking for a larger window;
// once it is large enough again the model is drawn whole. After a resize (Resized) everything
// is drawn anew.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "editor/terminal/curses_keys.h"
#include "platform/text_screen.h"

namespace kivo::editor {

struct TerminalOptions {
  FILE* input = stdin;
  FILE* output = stdout;
  // The terminal type; empty takes TERM.
  std::string type;
  bool restoreOnSignals = true;
};

class CursesTerminal {
 public:
  // Throws std::runtime_error when curses cannot run on the terminal (an unknown type, or one
  // that cannot place its cursor, such as "dumb").
  explicit CursesTerminal(const TerminalOptions& options);
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Present(const TextScreen& screen);
  // The terminal changed its size: the next Present draws everything.
  void Resized();
  // Whether the terminal was too small for the screen at the last Present.
  bool tooSmall() const { return tooSmall_; }

  // Reads one input: waits for it when `wait` is set, otherwise answers only what has arrived.
  // Throws std::runtime_error when the input has ended (the terminal is gone).
  std::optional<CursesInput> Read(bool wait);

  // Sounds the terminal's bell.
  void Beep();

 private:
  struct Session;
  std::unique_ptr<Session> session_;
  bool tooSmall_ = false;
  bool redrawAll_ = true;
};

// The message shown in place of the screen on a terminal of `columns` x `rows`.
std::string TooSmallMessage(int columns, int rows);

}  // namespace kivo::editor
