// The text screen: a model of the PC's 80 x 25 colour text screen that everything the programs
// show is written into, and the seam through which backends show it.
//
// A cell holds a code page 437 byte and an attribute byte: background x 16 + foreground, the
// PC colours 0..15 (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8..15 their bright forms); bit 0x80 makes the character blink, so backgrounds are 0..7.
// Columns and rows are 1-based, as on the PC. Writes outside the screen are dropped.
//
// A backend turns the model into output through the narrow ScreenBackend adapter (write a cell,
// set the cursor, flush); ScreenPresenter sends it only the cells that changed since the last
// time. Backends: MemoryScreen for tests (memory_screen.h), TerminalScreen for a terminal with
// ANSI escape sequences (terminal_screen.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kivo {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

inline constexpr uint8_t kBlinkBit = 0x80;
inline constexpr uint8_t kLightGreyOnBlack = 0x07;

// The attribute byte of a foreground and background colour, computed as on the PC
// (background x 16 + foreground, kept to eight bits).
constexpr uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<uint8_t>(background * 16 + foreground);
}
constexpr int ForegroundOf(uint8_t attribute) { return attribute & 0x0F; }
constexpr int BackgroundOf(uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr bool BlinksIn(uint8_t attribute) { return (attribute & kBlinkBit) != 0; }

struct Cell {
  uint8_t ch = ' ';
  uint8_t attribute = kLightGreyOnBlack;
  bool operator==(const Cell&) const = default;
};

enum class FrameStyle { kSingle, kDouble };

// The cells of a rectangle of the screen, with the cursor as it was, kept to be put back. The
// rectangle is the part of the one asked for that lies on the screen.
struct SavedCells {
  int column = 1;
  int row = 1;
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;  // row by row
  int cursorColumn = 1;
  int cursorRow = 1;
  bool cursorVisible = true;
};

class TextScreen {
 public:
  // A cleared screen: blanks in light grey on black, cursor at column 1, row 1, visible.
  TextScreen();

  // The cell at a position; a blank in light grey on black outside the screen.
  Cell At(int column, int row) const;
  void Put(int column, int row, Cell cell);

  // Writes the characters of `text` from the position to the right with one attribute; what
  // passes column 80 is dropped.
  void WriteText(int column, int row, std::string_view text, uint8_t attribute);
  // Fills a rectangle with one character and attribute.
  void Fill(int column, int row, int width, int height, uint8_t ch, uint8_t attribute);
  // Fills the whole screen with blanks of `attribute` and puts the cursor at column 1, row 1.
  void Clear(uint8_t attribute = kLightGreyOnBlack);
  // Draws a frame of box-drawing characters around a rectangle of at least 2 x 2 cells; the
  // inside is left as it is.
  void DrawFrame(int column, int row, int width, int height, FrameStyle style, uint8_t attribute);

  void SetCursor(int column, int row);
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  bool cursorVisible() const { return cursorVisible_; }

  // The text attribute the programs write with when they name no colour of their own.
  uint8_t textAttribute() const { return textAttribute_; }
  void SetTextAttribute(uint8_t attribute) { textAttribute_ = attribute; }

  // Keeps the cells of a rectangle and the cursor, and puts them back.
  SavedCells Save(int column, int row, int width, int height) const;
  void Restore(const SavedCells& saved);

 private:
  static bool Inside(int column, int row) {
    return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
  }
  static int IndexOf(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }

  std::array<Cell, kScreenColumns * kScreenRows> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = true;
  uint8_t textAttribute_ = kLightGreyOnBlack;
};

// A window: the cells under a rectangle are saved when it opens and restored when it closes
// (at the latest when the object goes away), so whatever is drawn inside it disappears again.
class ScreenWindow {
 public:
  ScreenWindow(TextScreen& screen, int column, int row, int width, int height);
  ~ScreenWindow();
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Puts the saved cells and cursor back; later calls do nothing.
  void Close();
  bool isOpen() const { return open_; }

 private:
  TextScreen& screen_;
  SavedCells saved_;
  bool open_ = true;
};

// What a backend must do: show a cell, place the cursor, and push what it has to the device.
// Positions are 1-based.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual void WriteCell(int column, int row, Cell cell) = 0;
  virtual void SetCursor(int column, int row, bool visible) = 0;
  virtual void Flush() = 0;
};

// Shows a TextScreen on a backend: the first Present sends every cell, each later one only the
// cells that differ from what the backend was last sent, then the cursor, then a flush.
class ScreenPresenter {
 public:
  explicit ScreenPresenter(ScreenBackend& backend) : backend_(backend) {}

  void Present(const TextScreen& screen);
  // Makes the next Present send every cell (after the device was cleared behind our back).
  void Invalidate() { shown_.reset(); }

 private:
  ScreenBackend& backend_;
  std::optional<TextScreen> shown_;
};

}  // namespace kivo
