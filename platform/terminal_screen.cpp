/*
 * Turns cell and cursor requests into ANSI escape sequences that gather in one string until Flush
 * writes them out. The remembered position, attribute and visibility let a request add only what
 * differs, so neighbouring cells of one attribute cost just their characters. That memory is
 * updated when output is queued, so it holds only while nothing else moves the cursor or changes
 * colours on the terminal.
 */
#include "platform/terminal_screen.h"

#include <errno.h>
#include <unistd.h>

#include "platform/cp437.h"

namespace kivo {

namespace {
// ANSI colour numbers of the PC colours 0..7 (black, blue, green, cyan, red, magenta, brown,
// light grey).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 resets the terminal first, so a blink set by an earlier attribute ends here.
// Attribute 0x1E has foreground 14 and background 1, which gives 90 + 3 and 40 + 4: "0;93;44".
std::string Sgr(uint8_t attribute) {
  int foreground = ForegroundOf(attribute);
  int fg = (foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7];
  int bg = 40 + kAnsiColour[BackgroundOf(attribute)];
  std::string s = "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg);
  if (BlinksIn(attribute)) s += ";5";
  return s + "m";
}
}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

void TerminalScreen::MoveTo(int column, int row) {
  if (column == column_ && row == row_) return;
  pending_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  column_ = column;
  row_ = row;
}

void TerminalScreen::WriteCell(int column, int row, Cell cell) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  MoveTo(column, row);
  if (attribute_ != cell.attribute) {
    pending_ += Sgr(cell.attribute);
    attribute_ = cell.attribute;
  }
  AppendUtf8(pending_, Cp437ToUnicode(cell.ch));
  // After the last column the terminal's cursor position depends on its wrap mode, so it is
  // taken as unknown.
  if (column < kScreenColumns) {
    column_ = column + 1;
  } else {
    column_ = row_ = 0;
  }
}

void TerminalScreen::SetCursor(int column, int row, bool visible) {
  MoveTo(column, row);
  if (cursorVisible_ != static_cast<int>(visible)) {
    pending_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = visible;
  }
}

void TerminalScreen::Flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // What is left is dropped, since Flush clears the whole string afterwards.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  pending_.clear();
}

void TerminalScreen::Finish() {
  pending_ += "\x1b[0m\x1b[?25h";
  attribute_ = -1;
  cursorVisible_ = 1;
  // A cursor on row 25 gives 26, which is off the screen, so a line feed scrolls instead. An
  // unknown row counts as 24 and gives 25.
  int below = row_ > 0 ? row_ + 1 : kScreenRows;
  if (below > kScreenRows) {
    pending_ += "\r\n";
  } else {
    pending_ += "\x1b[" + std::to_string(below) + ";1H";
  }
  column_ = row_ = 0;
  Flush();
}

}  // namespace kivo
