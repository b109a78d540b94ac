/*
 * Places text by a single cell offset, counted from 0 row by row and turned back into column and
 * row for each Put.
 */
#include "common/screen_write.h"

#include <cstdint>

namespace kivo {

void ScreenWrite(TextScreen& screen, int column, int row, std::string_view text, int foreground,
                 int background) {
  const uint8_t attribute = MakeAttribute(foreground, background);
  constexpr int64_t kCells = int64_t{kScreenColumns} * kScreenRows;
  // Row 0, column 1 gives -80, so the first 80 characters are skipped.
  int64_t offset = (int64_t{row} - 1) * kScreenColumns + (int64_t{column} - 1);
  for (char c : text) {
    if (offset >= kCells) break;
    if (offset >= 0) {
      screen.Put(static_cast<int>(offset % kScreenColumns) + 1,
                 static_cast<int>(offset / kScreenColumns) + 1,
                 Cell{static_cast<uint8_t>(c), attribute});
    }
    ++offset;
  }
}

}  // namespace kivo
