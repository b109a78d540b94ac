/*
 * Gathers each screen row as CP437 bytes, trims it, then writes it as UTF-8.
 */
#include "platform/screen_output.h"

#include <string>

#include "platform/cp437.h"

namespace kivo {

void PlainTextOutput::Show(const TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= kScreenColumns; ++column) {
      line.push_back(static_cast<char>(screen.At(column, row).ch));
    }
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    // Text in columns 3 to 6 gives first 2, last 5, length 4.
    line = line.substr(first, line.find_last_not_of(' ') + 1 - first);
    std::fprintf(out_, "%s\n", Cp437ToUtf8(line).c_str());
  }
  // Pipes and files are block-buffered; without this, rows could linger unseen.
  std::fflush(out_);
}

}  // namespace kivo
