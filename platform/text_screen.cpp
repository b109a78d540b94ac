/*
 * Holds the screen as one array of cells and brings a backend up to date by comparing that array
 * with a copy of what was last sent. Drawing changes the model alone; a device sees nothing before
 * ScreenPresenter::Present. Rectangles are cut to the screen before they are walked. ScreenWindow
 * builds on Save and Restore, so overlapping windows must close in the reverse order of opening,
 * or the cells of a closed window come back.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace kivo {

namespace {
// The part of a rectangle that lies on the screen; empty (last < first) when none does.
struct Span {
  int first, last;
};
// The end is computed in 64 bits because start plus length may pass the range of int, and a
// negative length counts as 0. With limit 80, start -2 and length 5 end at 2 and give 1..2; start
// 79 and length 5 end at 83 and give 79..80.
Span Clip(int start, int length, int limit) {
  int64_t end = static_cast<int64_t>(start) + std::max(length, 0) - 1;
  return {std::max(start, 1), static_cast<int>(std::min<int64_t>(end, limit))};
}
}  // namespace

TextScreen::TextScreen() { cells_.fill(Cell{}); }

Cell TextScreen::At(int column, int row) const {
  return Inside(column, row) ? cells_[IndexOf(column, row)] : Cell{};
}

void TextScreen::Put(int column, int row, Cell cell) {
  if (Inside(column, row)) cells_[IndexOf(column, row)] = cell;
}

void TextScreen::WriteText(int column, int row, std::string_view text, uint8_t attribute) {
  // The column advances for dropped characters too, so a text that starts left of the screen loses
  // its head and the rest keeps its place.
  for (char c : text) Put(column++, row, Cell{static_cast<uint8_t>(c), attribute});
}

void TextScreen::Fill(int column, int row, int width, int height, uint8_t ch, uint8_t attribute) {
  Span columns = Clip(column, width, kScreenColumns), rows = Clip(row, height, kScreenRows);
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int c = columns.first; c <= columns.last; ++c) cells_[IndexOf(c, r)] = Cell{ch, attribute};
  }
}

void TextScreen::Clear(uint8_t attribute) {
  cells_.fill(Cell{' ', attribute});
  SetCursor(1, 1);
}

void TextScreen::DrawFrame(int column, int row, int width, int height, FrameStyle style,
                           uint8_t attribute) {
  if (width < 2 || height < 2) return;
  // Code page 437 box-drawing characters: corners, horizontal and vertical lines.
  struct Glyphs {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
  };
  const Glyphs g = style == FrameStyle::kDouble ? Glyphs{201, 187, 200, 188, 205, 186}
                                                : Glyphs{218, 191, 192, 217, 196, 179};
  Span columns = Clip(column, width, kScreenColumns), rows = Clip(row, height, kScreenRows);
  // These are the true edges, not the clipped ones, so a frame that runs off the screen stays open
  // there: column 70 with width 20 has its right edge at 89, and the horizontal lines run to
  // column 80 with no side drawn.
  int64_t right = static_cast<int64_t>(column) + width - 1;
  int64_t bottom = static_cast<int64_t>(row) + height - 1;
  auto put = [&](int64_t c, int64_t r, uint8_t ch) {
    if (c >= 1 && c <= kScreenColumns && r >= 1 && r <= kScreenRows) {
      Put(static_cast<int>(c), static_cast<int>(r), Cell{ch, attribute});
    }
  };
  for (int c = columns.first; c <= columns.last; ++c) {
    if (c == column || c == right) continue;
    put(c, row, g.horizontal);
    put(c, bottom, g.horizontal);
  }
  for (int r = rows.first; r <= rows.last; ++r) {
    if (r == row || r == bottom) continue;
    put(column, r, g.vertical);
    put(right, r, g.vertical);
  }
  put(column, row, g.topLeft);
  put(right, row, g.topRight);
  put(column, bottom, g.bottomLeft);
  put(right, bottom, g.bottomRight);
}

void TextScreen::SetCursor(int column, int row) {
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
  cursorRow_ = std::clamp(row, 1, kScreenRows);
}

SavedCells TextScreen::Save(int column, int row, int width, int height) const {
  Span columns = Clip(column, width, kScreenColumns), rows = Clip(row, height, kScreenRows);
  SavedCells saved;
  saved.column = columns.first;
  saved.row = rows.first;
  saved.width = std::max(columns.last - columns.first + 1, 0);
  saved.height = std::max(rows.last - rows.first + 1, 0);
  // If either side is empty, both become 0, so that width times height still matches the number of
  // cells kept.
  if (saved.width == 0 || saved.height == 0) saved.width = saved.height = 0;
  for (int r = saved.row; r < saved.row + saved.height; ++r) {
    for (int c = saved.column; c < saved.column + saved.width; ++c) {
      saved.cells.push_back(cells_[IndexOf(c, r)]);
    }
  }
  saved.cursorColumn = cursorColumn_;
  saved.cursorRow = cursorRow_;
  saved.cursorVisible = cursorVisible_;
  return saved;
}

void TextScreen::Restore(const SavedCells& saved) {
  size_t next = 0;
  for (int r = saved.row; r < saved.row + saved.height; ++r) {
    for (int c = saved.column; c < saved.column + saved.width; ++c) {
      // The cells are taken in the row-by-row order in which Save stored them. The two tests
      // matter only for a SavedCells that Save did not make.
      if (Inside(c, r) && next < saved.cells.size()) cells_[IndexOf(c, r)] = saved.cells[next++];
    }
  }
  SetCursor(saved.cursorColumn, saved.cursorRow);
  cursorVisible_ = saved.cursorVisible;
}

ScreenWindow::ScreenWindow(TextScreen& screen, int column, int row, int width, int height)
    : screen_(screen), saved_(screen.Save(column, row, width, height)) {}

ScreenWindow::~ScreenWindow() { Close(); }

void ScreenWindow::Close() {
  // The destructor calls Close again after an explicit one; without this test it would overwrite
  // whatever was drawn since.
  if (!open_) return;
  screen_.Restore(saved_);
  open_ = false;
}

void ScreenPresenter::Present(const TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      Cell cell = screen.At(column, row);
      if (!shown_ || shown_->At(column, row) != cell) backend_.WriteCell(column, row, cell);
    }
  }
  // The cursor follows the cells because writing cells moves it on a terminal, and it is sent even
  // when no cell changed.
  backend_.SetCursor(screen.cursorColumn(), screen.cursorRow(), screen.cursorVisible());
  backend_.Flush();
  // The copy is taken whole, so the next Present compares against exactly what was sent now.
  shown_ = screen;
}

}  // namespace kivo
