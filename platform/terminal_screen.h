// The terminal backend of the text screen: shows the cells it is sent on a terminal with ANSI
// escape sequences, code page 437 converted to UTF-8.
//
// Colours: the 16 PC colours become the terminal's eight ANSI colours, with the bright
// foreground colours (SGR 90-97) for 8..15; the background is one of the eight normal ones and
// the blink bit becomes the terminal's blink attribute (SGR 5). Output is collected and written
// to the file descriptor on Flush, in one go; write errors are ignored, since a screen that
// cannot be shown must not stop the run. The descriptor stays the caller's.
//
// Whether to draw at all is the caller's choice: the engine draws only when standard output is
// a terminal (IsTerminal).
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace kivo {

// True when `fd` is a terminal.
bool IsTerminal(int fd);

class TerminalScreen : public ScreenBackend {
 public:
  explicit TerminalScreen(int fd) : fd_(fd) {}

  void WriteCell(int column, int row, Cell cell) override;
  void SetCursor(int column, int row, bool visible) override;
  void Flush() override;

  // Leaves the terminal usable for ordinary output: default colours, cursor shown, at the
  // start of the line below the cursor row; flushed.
  void Finish();

 private:
  void MoveTo(int column, int row);

  int fd_;
  std::string pending_;
  // What the terminal is known to show: its cursor position (0 when unknown), its current
  // attribute and cursor visibility (-1 when unknown). Unknown at the start, so that the first
  // output sets them all.
  int column_ = 0;
  int row_ = 0;
  int attribute_ = -1;
  int cursorVisible_ = -1;
};

}  // namespace kivo
