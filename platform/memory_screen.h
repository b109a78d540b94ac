// The memory backend of the text screen, for tests: it keeps what it was sent as a screen of its
// own and dumps a screen as text lines and as attribute lines.
#pragma once

#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace kivo {

class MemoryScreen : public ScreenBackend {
 public:
  void WriteCell(int column, int row, Cell cell) override;
  void SetCursor(int column, int row, bool visible) override;
  void Flush() override { ++flushes_; }

  // The screen as the backend was sent it.
  const TextScreen& shown() const { return shown_; }
  // Cells written since the last ResetCounts.
  int cellsWritten() const { return cellsWritten_; }
  int flushes() const { return flushes_; }
  void ResetCounts() { cellsWritten_ = flushes_ = 0; }

 private:
  TextScreen shown_;
  int cellsWritten_ = 0;
  int flushes_ = 0;
};

// The 25 rows as code page 437 text, trailing blanks removed.
std::vector<std::string> DumpText(const TextScreen& screen);
// The 25 rows of attributes, each cell as two upper-case hex digits (160 characters a row).
std::vector<std::string> DumpAttributes(const TextScreen& screen);

}  // namespace kivo
