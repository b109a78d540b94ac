// The template editor in the built kivocfg on a real terminal (tmux): opened with F5 from a
// message form, text typed, a metastring picked from the list, F2, Esc and the question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/kivo_config.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tools/config_builder.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

TEST(TemplateEditorOnTerminal, TemplateTypedWithAPickedMetastringIsSavedFromTheForm) {
  TempDir dir;
  fs::create_directory(dir / "TPL");
  ConfigBuilder()
      .systemName("Test BBS")
      .sysopName("Sam Sysop")
      .templateDir("C:\\TPL\\")
      .defaultAreas("H001", "H002")
      .WriteTo(dir.path());

  TmuxSession tmux(KivocfgOptions(dir.path(), {{"KIVO_DRIVES", "C=" + dir.path().string()}}));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  // Normal, Welcome, Msg 1; F5 on the first field opens the sysop template.
  ASSERT_TRUE(tmux.PressAndWaitFor({"M-n"}, "Normal Messages - Sent every time")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Welcome - Welcome new users")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Msg 10")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Welcome message configuration")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"F5"}, "KIVO - Message Template editor")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("SYSWE1.MSG")) << tmux.Dump();

  // Text, then the sysop list scrolled down to %USERNAME% and picked.
  tmux.SendText("Dear ");
  ASSERT_TRUE(tmux.PressAndWaitFor({"F5"}, "Address line one in the users record")) << tmux.Dump();
  tmux.SendKeys(std::vector<std::string>(33, "Down"));
  ASSERT_TRUE(tmux.WaitForText("%USERNAME%         \u2502Name of User")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForTextGone("Address line one in the users record")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Dear %USERNAME%")) << tmux.Dump();
  tmux.SendText(",");
  tmux.SendKeys({"Enter"});
  tmux.SendText("Bye");
  ASSERT_TRUE(tmux.WaitForText("Bye")) << tmux.Dump();

  // F2 saves a new file (no backup); Esc asks, N leaves it as saved.
  tmux.SendKeys({"F2"});
  ASSERT_TRUE(tmux.PressAndWaitFor({"Escape"}, "Save Template YES/no?")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("( SYSWE1.MSG )")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitGone({"n"}, "Message Template editor")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("Welcome message configuration")) << tmux.Dump();
  EXPECT_EQ(ReadFileText(dir / "TPL" / "SYSWE1.MSG"), "Dear %USERNAME%,\r\nBye");
  EXPECT_FALSE(fs::exists(dir / "TPL" / "SYSWE1.BAK"));

  // Out of the form, the list and the pull-down; F2 and Alt-X keep the template's name.
  for (const char* gone : {"Welcome message configuration", "Msg 10", "Welcome..."}) {
    ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, gone)) << tmux.Dump();
  }
  ASSERT_TRUE(tmux.PressAndWaitFor({"Escape"}, "F10 Menu")) << tmux.Dump();
  tmux.SendKeys({"F2", "M-x"});
  ASSERT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();
  KivoConfig saved;
  ASSERT_TRUE(saved.Load((dir / "KIVO.CFG").string()).ok());
  EXPECT_EQ(std::as_const(saved).message(ConfigKind::kWelcome, 1).sysopTemplate(), "SYSWE1.MSG");
}

}  // namespace
}  // namespace kivo::test
