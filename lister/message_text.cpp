/*
 * Splits a message text into lines in one pass, marking each as control or not when it ends.
 */
#include "lister/message_text.h"

namespace kivo::lister {

bool IsControlLine(std::string_view line) {
  return (!line.empty() && line[0] == '\x01') || line.starts_with("SEEN-BY:");
}

std::vector<TextLine> SplitMessageText(std::string_view text) {
  std::vector<TextLine> lines;
  std::string line;
  auto finish = [&] {
    // Tested before the move, which leaves `line` unspecified until the clear.
    const bool control = IsControlLine(line);
    lines.push_back({std::move(line), control});
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      finish();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      finish();
    } else {
      line += c;
    }
  }
  // "a\r" gives one line, while "a\r\rb" keeps its empty middle one.
  if (!line.empty()) finish();
  return lines;
}

}  // namespace kivo::lister
