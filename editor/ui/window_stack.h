// The editor's windows: every dialog, pull-down and form opens as a window on the text screen.
//
// Opening a window pushes a copy of the whole screen and the current window rectangle;
// closing pops both and puts the screen back as it was, so a window disappears without trace.
// A framed window has a double-line frame and a black shadow one column to the right of it and
// one row below it (outside the rectangle given).
//
// Positions inside a window are relative to its top-left frame corner, which is (1,1).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace kivo::editor {

// A rectangle of screen cells by its corners, 1-based and inclusive.
struct WindowRect {
  int left = 1;
  int top = 1;
  int right = kScreenColumns;
  int bottom = kScreenRows;

  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool operator==(const WindowRect&) const = default;
};

class WindowStack {
 public:
  explicit WindowStack(TextScreen& screen) : screen_(screen) {}

  // Saves the whole screen and the current rectangle, then makes `rect` current. Draws nothing.
  void Push(WindowRect rect);
  // Saves as Push, then draws the window: `fill` inside, a double frame in `frame`, and the
  // shadow.
  void Open(WindowRect rect, uint8_t frame, uint8_t fill);
  // Restores the screen and the rectangle of the last Push or Open; nothing when none is open.
  void Pop();

  size_t depth() const { return saved_.size(); }
  // The rectangle of the innermost window; the whole screen when none is open.
  WindowRect current() const { return current_; }
  TextScreen& screen() { return screen_; }

  // Writes `text` at a position relative to the current window.
  void WriteAt(int column, int row, std::string_view text, uint8_t attribute);
  // Writes `text` centred on `row` of the current window, between its frame columns; a text
  // wider than that starts at the column after the left frame.
  void WriteCentred(int row, std::string_view text, uint8_t attribute);
  // The screen column and row of a position relative to the current window.
  int ScreenColumn(int column) const { return current_.left + column - 1; }
  int ScreenRow(int row) const { return current_.top + row - 1; }

 private:
  struct Saved {
    TextScreen screen;
    WindowRect rect;
  };

  TextScreen& screen_;
  std::vector<Saved> saved_;
  WindowRect current_;
};

// A window that is open for the lifetime of the object.
class ScopedWindow {
 public:
  ScopedWindow(WindowStack& windows, WindowRect rect, uint8_t frame, uint8_t fill)
      : windows_(windows) {
    windows_.Open(rect, frame, fill);
  }
  ~ScopedWindow() { windows_.Pop(); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

 private:
  WindowStack& windows_;
};

// Darkens the cells right of and below a rectangle to black, keeping their characters.
void DrawShadow(TextScreen& screen, WindowRect rect);

// The frame of a window given, as the menus and dialogs of the shell are, by corners whose right
// column is the shadow's: the frame ends one column before it. The rows are the frame's own
// (the shadow row lies below the bottom corner). A pull-down at (6,2)-(22,5) thus has its frame
// at (6,2)-(21,5) and its items exactly fill the 14 columns inside.
constexpr WindowRect FrameLeftOfShadow(WindowRect corners) {
  return {corners.left, corners.top, corners.right - 1, corners.bottom};
}

}  // namespace kivo::editor
