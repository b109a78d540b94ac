// The built kivocfg in a real terminal (tmux), under the terminal types sysops meet.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/editor_shell/editor_files.h"
#include "tests/editor_shell/kivocfg_pane.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// The size in bytes that the working copy must have as soon as the start screen is up.
constexpr size_t kConfigSize = 82889;

// The parameter is the terminal type the pane is started with.
class KivocfgOnTerminal : public testing::TestWithParam<const char*> {};

// One session runs through all the steps, so each must leave the editor in the state the next one
// starts from: pull-downs closed, the bar inactive and the help gone.
TEST_P(KivocfgOnTerminal, StartScreenMenusHelpSaveAndExit) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  WriteHelpFile(dir.path(), 1000);
  TmuxSession tmux(KivocfgPane(WithModesKept(KivocfgCommand()), dir.path(), GetParam()));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  std::vector<std::string> screen = tmux.Capture();
  EXPECT_EQ(PaneCells(screen, 3, 1, 1), U"≡");
  EXPECT_EQ(PaneCells(screen, 6, 1, 6), U"System");
  EXPECT_EQ(PaneCells(screen, 16, 1, 6), U"Normal");
  EXPECT_EQ(PaneCells(screen, 26, 1, 8), U"Midnight");
  EXPECT_EQ(PaneCells(screen, 38, 1, 9), U"Externals");
  EXPECT_EQ(PaneCells(screen, 51, 1, 7), U"Reports");
  EXPECT_EQ(PaneCells(screen, 70, 1, 4), U"Help");
  // Comparing whole rows also shows that they are exactly 80 cells wide and that nothing else is
  // drawn on them.
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(PaneRow(screen, row), std::u32string(80, U'░'));
  EXPECT_EQ(PaneCells(screen, 3, 24, 36), U"F1 Help  F2 Save  Alt-X Exit  F10 Me");
  // PaneRow gives an empty string both for an empty line and for one that was not captured, so
  // either counts as a blank last row.
  EXPECT_EQ(PaneRow(screen, 25), U"");
  EXPECT_EQ(fs::file_size(dir / "KIVO.$$$"), kConfigSize);

  // F10 and the arrows select, Enter opens the pull-down below its title.
  ASSERT_TRUE(tmux.PressAndWaitFor({"F10", "Right", "Enter"}, "Msgs setup...")) << tmux.Dump();
  screen = tmux.Capture();
  EXPECT_EQ(PaneCells(screen, 7, 3, 10), U" System...");
  EXPECT_EQ(PaneCells(screen, 15, 24, 30), U"│ Setup Paths to message templ");
  // The first Escape closes the pull-down and the second makes the bar inactive.
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape", "Escape"}, "Msgs setup...")) << tmux.Dump();

  // Alt-S selects without opening; Enter opens.
  ASSERT_TRUE(tmux.PressAndWaitFor({"M-s"}, "System Setup - BBS Name")) << tmux.Dump();
  // The first row of the pull-down still shows the background, so only the hint in the status line
  // has changed.
  EXPECT_EQ(PaneCells(tmux.Capture(), 7, 3, 10), U"░░░░░░░░░░");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Msgs setup...")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape", "Escape"}, "Msgs setup...")) << tmux.Dump();

  // F1 opens the help at the menu bar's topic; Esc comes back.
  ASSERT_TRUE(tmux.PressAndWaitFor({"F1"}, "Line : 731")) << tmux.Dump();
  screen = tmux.Capture();
  // The expected text goes through PaneRow as well, which turns it into the same character type as
  // the captured row.
  EXPECT_EQ(PaneRow(screen, 2), PaneRow({HelpLine(731)}, 1));
  EXPECT_EQ(PaneCells(screen, 2, 1, 25), U"The KIVO Help File Viewer");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Escape"}, "F10 Menu")) << tmux.Dump();

  // F2 then Alt-X: saved, so no question; the working copy goes.
  tmux.SendKeys({"F2", "M-x"});
  ExpectTerminalGivenBack(tmux, dir.path(), "0");
  EXPECT_FALSE(fs::exists(dir / "KIVO.$$$"));
  // Nothing was edited, so the save has to write back the same bytes.
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(true));
}

TEST_P(KivocfgOnTerminal, SmallWindowGetsAMessageAndTheEditorOnceLarger) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  // 20 rows are five fewer than the editor asks for, while the width is enough.
  TmuxSession tmux(KivocfgPane(KivocfgCommand(), dir.path(), GetParam(), 20));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("at least 80 x 25")) << tmux.Dump();
  EXPECT_TRUE(tmux.WaitForText("(it is 80 x 20)")) << tmux.Dump();
  // No key is sent after the resize: the editor has to notice the new size by itself and go on to
  // its start screen.
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();
  EXPECT_EQ(PaneCells(tmux.Capture(), 6, 1, 6), U"System");
  // Both default areas are set and nothing was edited, so Alt-X ends the editor without a question
  // that would keep it waiting.
  tmux.SendKeys({"M-x"});
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();
}

TEST(KivocfgLocale, ALocaleWithoutUtf8StillShowsTheCodePage) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  TmuxOptions options = KivocfgPane(KivocfgCommand(), dir.path());
  // LC_ALL overrides the other locale variables, so the editor sees the C locale, yet the same two
  // characters must reach the pane.
  options.env = {{"LC_ALL", "C"}, {"LANG", "C"}};
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();
  const std::vector<std::string> screen = tmux.Capture();
  EXPECT_EQ(PaneCells(screen, 3, 1, 1), U"≡");
  EXPECT_EQ(PaneRow(screen, 2), std::u32string(80, U'░'));
  tmux.SendKeys({"M-x"});
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KivocfgOnTerminal,
                         testing::Values("xterm-256color", "screen", "linux"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           // GoogleTest does not accept a '-' in the name of a parameter, so
                           // "xterm-256color" becomes "xterm_256color".
                           std::string name = param.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kivo::test
