// The editor and the engine agree: a Welcome message filled in with the built kivocfg in a
// real terminal (tmux), saved with F2, is posted by the built kivo for a new user.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/kivo_config.h"
#include "tests/events/event_bbs.h"
#include "tests/support/kivo_run.h"
#include "tests/support/tmux_session.h"

namespace kivo::test {
namespace {

TEST(WelcomeEndToEnd, AMessageFilledInKivocfgIsPostedByKivoForANewUser) {
  EventBbs bbs;
  bbs.config().WriteTo(bbs.work());
  bbs.configRa().WriteTo(bbs.root() / "RA");
  bbs.WriteTemplate("SYSWE3.MSG", {"New caller %USERNAME% on %BBSNAME%"});
  bbs.WriteTemplate("HELLO3.MSG", {"Welcome aboard, %USERNAME%!"});

  TmuxSession tmux(KivocfgOptions(bbs.work(), {{"KIVO_DRIVES", "C=" + bbs.root().string()}}));
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();

  // Normal, Welcome, Msg 3.
  ASSERT_TRUE(tmux.PressAndWaitFor({"M-n"}, "Normal Messages - Sent every time")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Welcome - Welcome new users")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Msg 10")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Down", "Down", "Enter"}, "Welcome message configuration"))
      << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("Number 3")) << tmux.Dump();

  // The sysop part: on, Hudson board 5, the default template SYSWE3.MSG.
  ASSERT_TRUE(tmux.PressAndWaitFor({"Space", "Enter"}, "Set area type - Hudson or JAM"))
      << tmux.Dump();
  ASSERT_TRUE(
      tmux.PressAndWaitFor({"Enter", "Enter", "Enter", "Enter"}, "Message area number (Hudson)"))
      << tmux.Dump();
  tmux.SendText("5");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Enable/disable message")) << tmux.Dump();
  // The user part: on, Hudson board 6, template HELLO3.MSG, a subject.
  ASSERT_TRUE(tmux.PressAndWaitFor({"Space", "Enter"}, "Set area type - Hudson or JAM"))
      << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter", "Enter"}, "Message template filename")) << tmux.Dump();
  tmux.SendText("hello3.msg");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Select File attach")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Message area number (Hudson)")) << tmux.Dump();
  tmux.SendText("6");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "The subject line for the message")) << tmux.Dump();
  tmux.SendText("Hello from the sysop");

  // F3 into Conditions/Actions: a minimum security level the caller meets; Esc comes back.
  ASSERT_TRUE(tmux.PressAndWaitFor({"F3"}, "Conditions must be met BEFORE")) << tmux.Dump();
  tmux.SendText("5");
  ASSERT_TRUE(tmux.PressAndWaitFor({"Enter"}, "Upper Security Level")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, "Conditions must be met BEFORE")) << tmux.Dump();
  ASSERT_TRUE(tmux.WaitForText("The subject line for the message")) << tmux.Dump();

  // Esc ends the form, the list and the pull-down; F2 saves; Alt-X leaves at once.
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, "Welcome message configuration")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, "Msg 10")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitGone({"Escape"}, "Welcome...")) << tmux.Dump();
  ASSERT_TRUE(tmux.PressAndWaitFor({"Escape"}, "F10 Menu")) << tmux.Dump();
  tmux.SendKeys({"F2", "M-x"});
  ASSERT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();

  KivoConfig saved;
  ASSERT_TRUE(saved.Load((bbs.work() / "KIVO.CFG").string()).ok());
  const ConstMessageConfig m = std::as_const(saved).message(ConfigKind::kWelcome, 3);
  EXPECT_TRUE(m.sysopActive());
  EXPECT_TRUE(m.userActive());
  EXPECT_EQ(m.sysopArea(), "H005");
  EXPECT_EQ(m.userArea(), "H006");
  EXPECT_EQ(m.sysopTemplate(), "SYSWE3.MSG");
  EXPECT_EQ(m.userTemplate(), "HELLO3.MSG");
  EXPECT_EQ(m.subject(), "Hello from the sysop");
  EXPECT_EQ(m.minSecLevel(), 5);

  // A new user calls; the engine posts the report and the welcome message.
  bbs.AppendSession(SessionOf(EventBbs::kCaller, 5).NewUser().Logoff());
  const KivoResult result =
      RunKivo({bbs.work(), {{"KIVO_DRIVES", "C=" + bbs.root().string()}}, {}, EventBbs::kRunTime});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<PostedMessage> posted = bbs.Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].area, "H005");
  EXPECT_EQ(posted[0].to, EventBbs::kSysop);
  EXPECT_EQ(posted[0].text, LocalText({"New caller John Smith on Event Test BBS"}));
  EXPECT_EQ(posted[1].area, "H006");
  EXPECT_EQ(posted[1].from, EventBbs::kSysop);
  EXPECT_EQ(posted[1].to, EventBbs::kCaller);
  EXPECT_EQ(posted[1].subject, "Hello from the sysop");
  EXPECT_EQ(posted[1].text, LocalText({"Welcome aboard, John Smith!"}));
}

}  // namespace
}  // namespace kivo::test
