// The System setup form in the built kivocfg on a real terminal (tmux): names and paths typed,
// the form left with Esc, F2, Alt-X, and what reached KIVO.CFG.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/kivo_config.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

TEST(SystemFormOnTerminal, NamesAndPathsTypedEscF2AndAltXReachKivoCfg) {
  // Drive C: holds the editor's directory C:\KIVO with a template directory TPL, and
  // RemoteAccess in C:\RA, which RA names.
  TempDir dir;
  const fs::path work = dir / "c" / "KIVO";
  fs::create_directories(work / "TPL");
  fs::create_directories(dir / "c" / "RA");
  WriteFileText(dir / "c" / "RA" / "CONFIG.RA", "");
  TmuxSession tmux(
      KivocfgOptions(work, {{"KIVO_DRIVES", "C=" + (dir / "c").string()}, {"RA", "c:\\ra"}}));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  // System → System...: the form opens with the RemoteAccess directory looked up.
  ASSERT_TRUE(tmux.PressAndWaitFor({"M-s"}, "System Setup - BBS Name")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Msgs setup...")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, " System setup ")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("C:\\RA")) << tmux.Dump();

  tmux.SendText("Joe Sysop");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "The Name of your BBS...")) << tmux.Dump();
  tmux.SendText("The Test Board");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Full path to the message template files..."))
      << tmux.Dump();
  tmux.SendText("tpl");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Full path and filename of KIVO logfile..."))
      << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("C:\\KIVO\\TPL\\")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Full path to Config.RA")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "The Sysop's Name...")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("C:\\RA\\")) << tmux.Dump();

  // Esc leaves the form, Esc the pull-down; F2 saves and Alt-X asks about the areas only.
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, " System setup ")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, "Msgs setup...")) << tmux.Dump();
  tmux.SendKeys({"F2"});
  ASSERT_TRUE(tmux.PressAndWaitFor({"M-x"}, "Exit Program yes/NO?")) << tmux.Dump();
  tmux.SendKeys({"y"});
  ASSERT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();

  KivoConfig config;
  ASSERT_TRUE(config.Load((work / "KIVO.CFG").string()).ok());
  const SystemSetup setup = config.main().setup();
  EXPECT_EQ(setup.sysopName(), "Joe Sysop");
  EXPECT_EQ(setup.systemName(), "The Test Board");
  EXPECT_EQ(setup.templateDir(), "C:\\KIVO\\TPL\\");
  EXPECT_EQ(setup.logFile(), "KIVO*N.LOG");
  EXPECT_EQ(setup.raPath(), "C:\\RA\\");
  EXPECT_FALSE(fs::exists(work / "KIVO.$$$"));
}

}  // namespace
}  // namespace kivo::test
