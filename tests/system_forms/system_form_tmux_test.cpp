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
  TmuxOptions options;
  options.command = ShellQuote(KivocfgProgram().string());
  options.cwd = work;
  options.env = {{"KIVO_DRIVES", "C=" + (dir / "c").string()}, {"RA", "c:\\ra"}};
  TmuxSession tmux(options);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  // System → System...: the form opens with the RemoteAccess directory looked up.
  tmux.SendKeys({"M-s"});
  ASSERT_TRUE(tmux.WaitForText("System Setup - BBS Name")) << tmux.Dump();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Msgs setup...")) << tmux.Dump();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText(" System setup ")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("C:\\RA")) << tmux.Dump();

  tmux.SendText("Joe Sysop");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("The Name of your BBS...")) << tmux.Dump();
  tmux.SendText("The Test Board");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Full path to the message template files...")) << tmux.Dump();
  tmux.SendText("tpl");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Full path and filename of KIVO logfile...")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("C:\\KIVO\\TPL\\")) << tmux.Dump();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Full path to Config.RA")) << tmux.Dump();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("The Sysop's Name...")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("C:\\RA\\")) << tmux.Dump();

  // Esc leaves the form, Esc the pull-down; F2 saves and Alt-X asks about the areas only.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForTextGone(" System setup ")) << tmux.Dump();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForTextGone("Msgs setup...")) << tmux.Dump();
  tmux.SendKeys({"F2"});
  tmux.SendKeys({"M-x"});
  ASSERT_TRUE(tmux.WaitForText("Exit Program yes/NO?")) << tmux.Dump();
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
