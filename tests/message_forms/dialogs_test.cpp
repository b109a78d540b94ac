// The dialogs of the message forms: the co-sysop names and "from" choice, the mail dialogs'
// numbers, and the Conditions/Actions dialog's security-level action, groups and the reset
// switch.
#include <gtest/gtest.h>

#include "common/kivo_config.h"
#include "editor/message_forms/conditions_dialog.h"
#include "editor/message_forms/message_form.h"
#include "tests/message_forms/form_harness.h"

namespace kivo::test {
namespace {

class DialogsTest : public ::testing::Test {
 protected:
  void RunForm(ConfigKind kind, int slot) {
    editor::RunMessageForm(h.context, environment, config, kind, slot);
    EXPECT_EQ(h.keyboard.remaining(), 0u);
  }
  void RunConditions(MessageConfig& m, bool resetCounters) {
    editor::RunConditionsDialog(h.context, m, resetCounters);
    EXPECT_EQ(h.keyboard.remaining(), 0u);
  }

  FormHarness h;
  KivoConfig config = h.BaseConfig();
  editor::FormEnvironment environment = h.Environment();
  MessageConfig welcome = config.message(ConfigKind::kWelcome, 1);
};

TEST_F(DialogsTest, AFromChoiceWithoutANameFallsBackToTheSysop) {
  h.keys().Enter().Enter().Enter().Enter();  // to Co-Sysop Feature
  h.keys().Space().Enter();                  // on: the dialog
  h.keys().Enter().Type("Bob").Enter().Enter();
  h.keys().Space().Enter();  // "from" Co-Sysop No.1, whose name is empty
  h.keys().Esc().Esc();      // Esc in name 1, Esc in Msg Area
  RunForm(ConfigKind::kWelcome, 1);
  EXPECT_TRUE(welcome.coSysopFeature());
  EXPECT_EQ(welcome.coSysops(2), "Bob");
  EXPECT_EQ(welcome.postFrom(), 0);
}

TEST_F(DialogsTest, TheFromChoiceOfANamedCoSysopIsKept) {
  welcome.setCoSysops(3, "Cy");
  h.keys().Enter().Enter().Enter().Enter().Space().Enter();
  h.keys().Enter().Enter().Enter().Space().Space().Space().Enter().Esc().Esc();
  RunForm(ConfigKind::kWelcome, 1);
  EXPECT_EQ(welcome.postFrom(), 3);
}

TEST_F(DialogsTest, WithAllNamesEmptyTheDialogSkipsTheChoiceAndTheSwitchGoesOff) {
  h.keys().Enter().Enter().Enter().Enter().Space().Enter();
  // After name 3 the dialog is at name 1 again: "Zed" lands there, not in the choice.
  h.keys().Enter().Enter().Enter().Type("Zed").Enter().Esc().Esc();
  RunForm(ConfigKind::kWelcome, 1);
  EXPECT_EQ(welcome.coSysops(1), "Zed");
  EXPECT_TRUE(welcome.coSysopFeature());

  h.keys().Enter().Enter().Enter().Enter();
  h.keys().Enter().Key(0x1519).Enter().Enter().Enter().Esc().Esc();  // name 1 cleared
  RunForm(ConfigKind::kWelcome, 1);
  EXPECT_EQ(welcome.coSysops(1), "");
  EXPECT_FALSE(welcome.coSysopFeature());
}

TEST_F(DialogsTest, AReportsCoSysopDialogHasNoFromChoice) {
  ReportConfig daily = config.report(ConfigKind::kDailyReport);
  h.keys().Enter().Enter().Enter().Enter().Space().Enter();
  h.keys().Type("A").Enter().Type("B").Enter().Type("C").Enter().Type("D").Enter().Esc().Esc();
  editor::RunReportForm(h.context, environment, config, ConfigKind::kDailyReport);
  EXPECT_EQ(h.keyboard.remaining(), 0u);
  EXPECT_EQ(daily.coSysops(1), "D");  // after name 3 came name 1
  EXPECT_EQ(daily.coSysops(2), "B");
  EXPECT_TRUE(daily.coSysopFeature());
}

TEST_F(DialogsTest, EchoMailNumbersThatDoNotFitSixteenBitsAreRefused) {
  h.keys().Enter().Enter().Space().Enter();  // sysop Msg Type Echo: the dialog
  h.keys().Enter().Type("2").Enter().Type("40000").Enter();
  h.keys().Key('x');                           // "LOWER" waits for a key
  h.keys().Type("32767").Enter().Esc().Esc();  // Esc in Node, Esc in Template Filename
  RunForm(ConfigKind::kWelcome, 1);
  EXPECT_EQ(welcome.originAddress(MessageSide::kSysop), (FidoAddress{2, 32767, 0, 0}));
}

TEST_F(DialogsTest, ChangingTheSecLevelActionClearsBothValuesKeepingItKeepsThem) {
  welcome.setSecLevelAction('C');
  welcome.setSecLevelValue(100);
  welcome.setSecLevelLimit(50);
  for (int i = 0; i < 8; ++i) h.keys().Enter();  // the conditions
  h.keys().Enter().Esc();                        // Alter kept; Esc in the value
  RunConditions(welcome, false);
  EXPECT_EQ(welcome.secLevelAction(), 'C');
  EXPECT_EQ(welcome.secLevelValue(), 100);
  EXPECT_EQ(welcome.secLevelLimit(), 50);

  for (int i = 0; i < 8; ++i) h.keys().Enter();
  h.keys().Space().Space().Enter().Esc();  // Change -> Decrease -> Increase
  RunConditions(welcome, false);
  EXPECT_EQ(welcome.secLevelAction(), 'R');
  EXPECT_EQ(welcome.secLevelValue(), 0);
  EXPECT_EQ(welcome.secLevelLimit(), 0);

  // Increase takes the step, then the limit, each refused above 65535.
  for (int i = 0; i < 8; ++i) h.keys().Enter();
  h.keys().Enter().Type("10").Enter().Type("70000").Enter().Key('x').Type("300").Enter().Esc();
  RunConditions(welcome, false);
  EXPECT_EQ(welcome.secLevelValue(), 10);
  EXPECT_EQ(welcome.secLevelLimit(), 300);
}

TEST_F(DialogsTest, GroupEntriesStoreTheirNumberZeroOrAll) {
  welcome.setGroupCond(9);
  h.keys().Enter().Enter().Enter().Enter().Enter();  // to Group
  h.keys().Type("12a").Enter();                      // 12A: 0
  h.keys().Enter().Type("300").Enter();              // Sex; Language 300: ALL
  h.keys().Enter().Enter().Type("nc").Enter();       // Alter, action flags; group action N/C
  for (int i = 0; i < 5; ++i) h.keys().Enter();      // round again to Group
  h.keys().Type("abc").Enter().F(1).Esc();           // ABC: ALL; look, close in Sex
  RunConditions(welcome, false);
  const TextScreen& shown = h.help.screens.at(0);
  EXPECT_EQ(TextAt(shown, 30, 14, 3), "ALL");  // group condition
  EXPECT_EQ(TextAt(shown, 30, 16, 3), "ALL");  // language
  EXPECT_EQ(TextAt(shown, 66, 14, 3), "N/C");  // group action
  EXPECT_EQ(welcome.groupCond(), 256);
  EXPECT_EQ(welcome.languageCond(), 256);
  EXPECT_EQ(welcome.groupAction(), 256);

  h.keys().Enter().Enter().Enter().Enter().Enter().Type("12a").Enter().F(1).Esc();
  RunConditions(welcome, false);
  EXPECT_EQ(welcome.groupCond(), 0);
  EXPECT_EQ(TextAt(h.help.screens.at(1), 30, 14, 3), "  0");
}

TEST_F(DialogsTest, ResetCountersIsOfferedForSubscriptionExpiryOnly) {
  h.keys().F(1).Esc();
  RunConditions(welcome, false);
  MessageConfig expiry = config.message(ConfigKind::kSubsExpiry, 1);
  for (int i = 0; i < 11; ++i) h.keys().Enter();  // NONE: no security-level values
  h.keys().Space().F(1).Enter().Esc();            // the switch on, look, then Esc in Min. SecLevel
  RunConditions(expiry, true);
  EXPECT_EQ(TextAt(h.help.screens.at(0), 43, 15, 27), std::string(27, ' '));
  EXPECT_EQ(TextAt(h.help.screens.at(1), 43, 15, 27), "Reset UL/DL Counters....[X]");
  EXPECT_EQ(h.help.topics, (std::vector<int>{1320, 1485}));
  EXPECT_EQ(expiry.postMonth(), 1);
  EXPECT_EQ(welcome.postMonth(), 0);
}

TEST_F(DialogsTest, FlagGridsCycleTheirOwnValues) {
  h.keys().Enter().Enter().Enter().Enter();
  h.keys().Up().Left().Space().Space().Space().Enter();  // D8: - X O -
  for (int i = 0; i < 4; ++i) h.keys().Enter();          // to the action flags
  h.keys().Space().Space().Space().Right().Space().Space().Space().Space().Enter().Esc();
  RunConditions(welcome, false);
  EXPECT_EQ(welcome.condFlags('D', 8), '-');
  EXPECT_EQ(welcome.actionFlags('A', 1), 'T');
  EXPECT_EQ(welcome.actionFlags('A', 2), '-');
}

}  // namespace
}  // namespace kivo::test
