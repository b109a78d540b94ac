/*
 * Keeps the cells and cursor it is sent in a screen of its own; the dump functions turn any screen
 * into one string per row.
 */
#include "platform/memory_screen.h"

namespace kivo {

void MemoryScreen::WriteCell(int column, int row, Cell cell) {
  shown_.Put(column, row, cell);
  // Counts a write even when the cell stays the same.
  ++cellsWritten_;
}

void MemoryScreen::SetCursor(int column, int row, bool visible) {
  shown_.SetCursor(column, row);
  shown_.SetCursorVisible(visible);
}

std::vector<std::string> DumpText(const TextScreen& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= kScreenColumns; ++column) {
      line.push_back(static_cast<char>(screen.At(column, row).ch));
    }
    // On a blank row npos + 1 wraps to 0 and the whole line goes; "AB" and blanks give 1 + 1,
    // keeping two.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> DumpAttributes(const TextScreen& screen) {
  static const char kHex[] = "0123456789ABCDEF";
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= kScreenColumns; ++column) {
      uint8_t a = screen.At(column, row).attribute;
      // High half first: 0x1F becomes "1F".
      line.push_back(kHex[a >> 4]);
      line.push_back(kHex[a & 0x0F]);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kivo
