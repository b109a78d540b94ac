/*
 * Keeps the nested windows by saving a full screen copy with each one, so closing needs no
 * redrawing. Windows must be closed in the reverse order of opening.
 */
#include "editor/ui/window_stack.h"

namespace kivo::editor {

void WindowStack::Push(WindowRect rect) {
  saved_.push_back({screen_, current_});
  current_ = rect;
}

void WindowStack::Open(WindowRect rect, uint8_t frame, uint8_t fill) {
  Push(rect);
  screen_.Fill(rect.left, rect.top, rect.width(), rect.height(), ' ', fill);
  screen_.DrawFrame(rect.left, rect.top, rect.width(), rect.height(), FrameStyle::kDouble, frame);
  DrawShadow(screen_, rect);
}

void WindowStack::Pop() {
  if (saved_.empty()) return;
  // Assigns through the reference, so the saved cells go back into the shared screen itself.
  screen_ = saved_.back().screen;
  current_ = saved_.back().rect;
  saved_.pop_back();
}

void WindowStack::WriteAt(int column, int row, std::string_view text, uint8_t attribute) {
  screen_.WriteText(ScreenColumn(column), ScreenRow(row), text, attribute);
}

void WindowStack::WriteCentred(int row, std::string_view text, uint8_t attribute) {
  const int inside = current_.width() - 2;
  const int length = static_cast<int>(text.size());
  // Column 2 is the first inside the frame. A 17-character text in a window 35 wide has 33 columns
  // inside and starts at 2 + 16 / 2 = 10.
  WriteAt(2 + (inside > length ? (inside - length) / 2 : 0), row, text, attribute);
}

void DrawShadow(TextScreen& screen, WindowRect rect) {
  constexpr uint8_t kShadow = MakeAttribute(0, 0);
  auto darken = [&](int column, int row) {
    Cell cell = screen.At(column, row);
    cell.attribute = kShadow;
    screen.Put(column, row, cell);
  };
  // This loop includes the corner below the frame, so the next one stops at rect.right.
  for (int row = rect.top + 1; row <= rect.bottom + 1; ++row) darken(rect.right + 1, row);
  for (int column = rect.left + 1; column <= rect.right; ++column) darken(column, rect.bottom + 1);
}

}  // namespace kivo::editor
