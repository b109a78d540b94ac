// The built kivocfg in a real terminal (tmux), under the terminal types sysops meet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/editor_shell/editor_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kConfigSize = 82889;

// A row of the pane as characters, so that columns count cells and not UTF-8 bytes.
std::u32string Row(const std::vector<std::string>& lines, int row) {
  std::u32string cells;
  if (row < 1 || row > static_cast<int>(lines.size())) return cells;
  const std::string& line = lines[static_cast<size_t>(row - 1)];
  for (size_t i = 0; i < line.size();) {
    const unsigned char lead = static_cast<unsigned char>(line[i]);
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

// The cells of a row from a column on.
std::u32string At(const std::vector<std::string>& lines, int column, int row, size_t count) {
  const std::u32string cells = Row(lines, row);
  if (column < 1 || static_cast<size_t>(column) > cells.size()) return U"";
  return cells.substr(static_cast<size_t>(column - 1), count);
}

std::string Kivocfg() { return ShellQuote(KivocfgProgram().string()); }

TmuxOptions Pane(const std::string& command, const fs::path& dir, const std::string& term,
                 int rows = 25) {
  TmuxOptions options;
  options.command = command;
  options.cwd = dir;
  options.term = term;
  options.rows = rows;
  return options;
}

// The editor run by a shell that keeps the terminal's modes before and after and the exit code,
// so a test can tell that the terminal was given back as it was.
std::string WithModesKept(const std::string& editor) {
  return "stty -g > stty.before; " + editor +
         "; echo \"kivocfg=$?\" > exit.code; stty -g > stty.after; echo \"kivocfg ended\"; "
         "exec sleep 60";
}

void ExpectTerminalGivenBack(TmuxSession& tmux, const fs::path& dir, const std::string& code) {
  ASSERT_TRUE(tmux.WaitForText("kivocfg ended")) << tmux.Dump();
  EXPECT_EQ(ReadFileText(dir / "exit.code"), "kivocfg=" + code + "\n");
  EXPECT_EQ(ReadFileText(dir / "stty.before"), ReadFileText(dir / "stty.after"));
}

class KivocfgOnTerminal : public testing::TestWithParam<const char*> {};

TEST_P(KivocfgOnTerminal, StartScreenMenusHelpSaveAndExit) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  WriteHelpFile(dir.path(), 1000);
  TmuxSession tmux(Pane(WithModesKept(Kivocfg()), dir.path(), GetParam()));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  std::vector<std::string> screen = tmux.Capture();
  EXPECT_EQ(At(screen, 3, 1, 1), U"≡");
  EXPECT_EQ(At(screen, 6, 1, 6), U"System");
  EXPECT_EQ(At(screen, 16, 1, 6), U"Normal");
  EXPECT_EQ(At(screen, 26, 1, 8), U"Midnight");
  EXPECT_EQ(At(screen, 38, 1, 9), U"Externals");
  EXPECT_EQ(At(screen, 51, 1, 7), U"Reports");
  EXPECT_EQ(At(screen, 70, 1, 4), U"Help");
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(Row(screen, row), std::u32string(80, U'░'));
  EXPECT_EQ(At(screen, 3, 24, 36), U"F1 Help  F2 Save  Alt-X Exit  F10 Me");
  EXPECT_EQ(Row(screen, 25), U"");
  EXPECT_EQ(fs::file_size(dir / "KIVO.$$$"), kConfigSize);

  // F10 and the arrows select, Enter opens the pull-down below its title.
  tmux.SendKeys({"F10", "Right", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Msgs setup...")) << tmux.Dump();
  screen = tmux.Capture();
  EXPECT_EQ(At(screen, 7, 3, 10), U" System...");
  EXPECT_EQ(At(screen, 15, 24, 30), U"│ Setup Paths to message templ");
  tmux.SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(tmux.WaitForTextGone("Msgs setup...")) << tmux.Dump();

  // Alt-S selects without opening; Enter opens.
  tmux.SendKeys({"M-s"});
  ASSERT_TRUE(tmux.WaitForText("System Setup - BBS Name")) << tmux.Dump();
  EXPECT_EQ(At(tmux.Capture(), 7, 3, 10), U"░░░░░░░░░░");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Msgs setup...")) << tmux.Dump();
  tmux.SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(tmux.WaitForTextGone("Msgs setup...")) << tmux.Dump();

  // F1 opens the help at the menu bar's topic; Esc comes back.
  tmux.SendKeys({"F1"});
  ASSERT_TRUE(tmux.WaitForText("Line : 731")) << tmux.Dump();
  screen = tmux.Capture();
  EXPECT_EQ(Row(screen, 2), Row({HelpLine(731)}, 1));
  EXPECT_EQ(At(screen, 2, 1, 25), U"The KIVO Help File Viewer");
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  // F2 then Alt-X: saved, so no question; the working copy goes.
  tmux.SendKeys({"F2", "M-x"});
  ExpectTerminalGivenBack(tmux, dir.path(), "0");
  EXPECT_FALSE(fs::exists(dir / "KIVO.$$$"));
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(true));
}

TEST_P(KivocfgOnTerminal, SmallWindowGetsAMessageAndTheEditorOnceLarger) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  TmuxSession tmux(Pane("exec " + Kivocfg(), dir.path(), GetParam(), 20));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("at least 80 x 25")) << tmux.Dump();
  EXPECT_TRUE(tmux.WaitForText("(it is 80 x 20)")) << tmux.Dump();
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();
  EXPECT_EQ(At(tmux.Capture(), 6, 1, 6), U"System");
  tmux.SendKeys({"M-x"});
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KivocfgOnTerminal,
                         testing::Values("xterm-256color", "screen", "linux"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kivo::test
