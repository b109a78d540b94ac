/*
 * Reads captured panes as cells and wraps the editor in shell commands that record how it left the
 * terminal. PaneCells cuts its piece out of what PaneRow decodes. ExpectTerminalGivenBack relies
 * on WithModesKept printing its closing words last: once they are visible, the files it reads have
 * been written.
 */
#include "tests/editor_shell/kivocfg_pane.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace kivo::test {

std::u32string PaneRow(const std::vector<std::string>& lines, int row) {
  std::u32string cells;
  if (row < 1 || row > static_cast<int>(lines.size())) return cells;
  const std::string& line = lines[static_cast<size_t>(row - 1)];
  for (size_t i = 0; i < line.size();) {
    const unsigned char lead = static_cast<unsigned char>(line[i]);
    // The lead byte gives the length of a UTF-8 sequence. For E2 96 91 it is 3, the mask 0x7F >> 3
    // keeps 2, and two steps of six bits give 0x96 and then 0x2591.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < line.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    }
    cells.push_back(ch);
    i += length;
  }
  return cells;
}

std::u32string PaneCells(const std::vector<std::string>& lines, int column, int row, size_t count) {
  const std::u32string cells = PaneRow(lines, row);
  if (column < 1 || static_cast<size_t>(column) > cells.size()) return U"";
  return cells.substr(static_cast<size_t>(column - 1), count);
}

TmuxOptions KivocfgPane(const std::string& command, const std::filesystem::path& dir,
                        const std::string& term, int rows) {
  TmuxOptions options = KivocfgOptions(dir);
  options.command = command;
  options.term = term;
  options.rows = rows;
  return options;
}

std::string WithModesKept(const std::string& editor) {
  // The exit code must be noted directly after the editor, before stty replaces $?.
  return "stty -g > stty.before; " + editor +
         "; echo \"kivocfg=$?\" > exit.code; stty -g > stty.after; echo \"kivocfg ended\"";
}

void ExpectTerminalGivenBack(TmuxSession& tmux, const std::filesystem::path& dir,
                             const std::string& exitCode) {
  ASSERT_TRUE(tmux.WaitForText("kivocfg ended")) << tmux.Dump();
  EXPECT_EQ(ReadFileText(dir / "exit.code"), "kivocfg=" + exitCode + "\n");
  EXPECT_EQ(ReadFileText(dir / "stty.before"), ReadFileText(dir / "stty.after"));
}

}  // namespace kivo::test
