// The rules of the message forms one by one: defaults on opening, the area type switch, the
// skips of File Attach and Post to, F5's template, the checked numbers, the file to attach,
// the weekly day and the report's F3.
#include <gtest/gtest.h>

#include "common/kivo_config.h"
#include "editor/message_forms/message_form.h"
#include "editor/ui/form_colours.h"
#include "tests/message_forms/form_harness.h"

namespace kivo::test {
namespace {

using editor::RunMessageForm;
using editor::RunReportForm;

// Screen positions of a position inside the small and the large full form.
int SmallColumn(int column) { return column + 2; }
int SmallRow(int row) { return row + 2; }
int LargeRow(int row) { return row + 1; }

class FormRulesTest : public ::testing::Test {
 protected:
  void Run(ConfigKind kind, int slot) {
    RunMessageForm(h.context, environment, config, kind, slot);
    EXPECT_EQ(h.keyboard.remaining(), 0u);
  }
  // Leaves the six sysop steps of a full form with Enter.
  void PassSysopPart() {
    for (int i = 0; i < 6; ++i) h.keys().Enter();
  }

  FormHarness h;
  KivoConfig config = h.BaseConfig();
  editor::FormEnvironment environment = h.Environment();
};

TEST_F(FormRulesTest, UnsetAreasShowTheDefaultsAndLeavingStoresThemWithTheDefaultTemplates) {
  MessageConfig m = config.message(ConfigKind::kWelcome, 3);
  m.setSysopArea("H000");  // the user area stays empty
  h.keys().F(1);           // step 1: look at the form
  PassSysopPart();
  h.keys().F(1).Esc();  // step 7
  Run(ConfigKind::kWelcome, 3);

  ASSERT_EQ(h.help.screens.size(), 2u);
  const TextScreen& sysopStep = h.help.screens[0];
  EXPECT_EQ(TextAt(sysopStep, SmallColumn(13), SmallRow(7), 3), "001");
  EXPECT_EQ(TextAt(sysopStep, SmallColumn(13), SmallRow(15), 3), "002");
  EXPECT_EQ(TextAt(sysopStep, SmallColumn(57), SmallRow(3), 12), "SYSWE3.MSG  ");
  EXPECT_EQ(TextAt(sysopStep, 17, 3, 31), " Welcome message configuration ");
  EXPECT_EQ(TextAt(sysopStep, 57, 3, 10), " Number 3 ");
  // The part being edited has the red heading.
  const editor::FormColours& colours = editor::kMessageFormColours;
  EXPECT_EQ(sysopStep.At(SmallColumn(3), SmallRow(2)).attribute, colours.headingActive);
  EXPECT_EQ(sysopStep.At(SmallColumn(3), SmallRow(10)).attribute, colours.headingInactive);
  const TextScreen& userStep = h.help.screens[1];
  EXPECT_EQ(userStep.At(SmallColumn(3), SmallRow(2)).attribute, colours.headingInactive);
  EXPECT_EQ(userStep.At(SmallColumn(3), SmallRow(10)).attribute, colours.headingActive);
  EXPECT_EQ(h.help.topics, (std::vector<int>{929, 929}));

  EXPECT_EQ(m.sysopArea(), "H001");
  EXPECT_EQ(m.userArea(), "H002");
  EXPECT_EQ(m.sysopTemplate(), "SYSWE3.MSG");
  EXPECT_EQ(m.userTemplate(), "USERWE3.MSG");
}

TEST_F(FormRulesTest, ChangingTheAreaTypeClearsTheAreaAndBackAndForthKeepsIt) {
  MessageConfig m = config.message(ConfigKind::kUpload, 1);
  m.setSysopArea("H042");
  h.keys().Enter().Space().Enter().Esc();  // Hudson -> JAM, Esc in Msg Type
  Run(ConfigKind::kUpload, 1);
  EXPECT_EQ(m.sysopArea(), "J");

  m.setSysopArea("H042");
  h.keys().Enter().Space().Space().Enter().Esc();
  Run(ConfigKind::kUpload, 1);
  EXPECT_EQ(m.sysopArea(), "H042");

  m.setSysopArea("JC:\\JAM\\OLD");
  h.keys().Enter().Enter().Enter().Enter().Enter().Key(keys::kEnd).Type("ER").Enter().Esc();
  Run(ConfigKind::kUpload, 1);
  EXPECT_EQ(m.sysopArea(), "JC:\\JAM\\OLDER");
}

TEST_F(FormRulesTest, EchoSkipsAndClearsFileAttachAndStoresTheDefaultOrigin) {
  MessageConfig m = config.message(ConfigKind::kWelcome, 1);
  m.setFileAttach(true);
  PassSysopPart();
  h.keys().Enter().Enter().Space().Enter().Esc();  // user Msg Type Echo, EchoMail dialog left
  h.keys().Enter().Type("33").Enter();             // template; File Attach is skipped
  h.keys().Type("Hi").Enter().Esc();               // subject, then Esc at step 1
  Run(ConfigKind::kWelcome, 1);
  EXPECT_FALSE(m.fileAttach());
  EXPECT_EQ(m.userMsgType(), 'E');
  EXPECT_EQ(m.userArea(), "H033");
  EXPECT_EQ(m.subject(), "Hi");
  EXPECT_EQ(m.userOrigin(), "Default origin line!");
  EXPECT_EQ(m.sysopOrigin(), "");
}

TEST_F(FormRulesTest, NetKeepsFileAttachSkipsPostToAndEditsItInTheNetMailDialog) {
  MessageConfig m = config.message(ConfigKind::kMonthly, 2);
  m.setFileAttach(true);
  h.keys().F(1);
  PassSysopPart();
  h.keys().Enter().Enter().Space().Enter();  // user Msg Type: Net, then the NetMail dialog
  h.keys().Enter().Type("2").Enter().Type("250").Enter().Type("10").Enter().Enter();  // origin
  h.keys().Type("1").Enter().Type("100").Enter().Type("1").Enter().Enter();           // dest
  h.keys().Type("Sysop Joe").Enter().Enter().Esc();  // Post To, origin, Esc in zone
  h.keys().Enter().Enter().Type("44").Enter();       // template, File Attach kept, area
  h.keys().Type("9").Enter();                        // Date to post; Post to is skipped
  h.keys().Enter().Esc();                            // the (empty) file, Esc at step 1
  Run(ConfigKind::kMonthly, 2);

  // An empty Post to shows "All" when the form opens.
  EXPECT_EQ(TextAt(h.help.screens.at(0), 40, LargeRow(17), 3), "All");
  EXPECT_TRUE(m.fileAttach());
  EXPECT_EQ(m.userMsgType(), 'N');
  EXPECT_EQ(m.userArea(), "H044");
  EXPECT_EQ(m.postDay(), 9);
  EXPECT_EQ(m.postTo(), "Sysop Joe");
  EXPECT_EQ(m.originAddress(MessageSide::kUser), (FidoAddress{2, 250, 10, 0}));
  EXPECT_EQ(m.destAddress(), (FidoAddress{1, 100, 1, 0}));
  EXPECT_EQ(m.userOrigin(), "Default origin line!");
}

TEST_F(FormRulesTest, TheNetMailDialogClearsAPostToOfAll) {
  MessageConfig m = config.message(ConfigKind::kRegular, 1);
  m.setPostTo("@all");
  m.setUserMsgType('N');
  PassSysopPart();
  h.keys().Enter().Enter().Enter().Esc().Esc();  // Msg Type Net again: the dialog, Esc; Esc
  Run(ConfigKind::kRegular, 1);
  EXPECT_EQ(m.postTo(), "");
}

TEST_F(FormRulesTest, F5EditsTheTemplateOfThePartTheCursorIsIn) {
  h.templateAnswer = "T:\\TEMPLATES\\NEWSYSOP.MSG";
  h.keys().Enter().Enter().Enter().Enter().Enter().F(5);  // F5 in the sysop Msg Area
  h.keys().Esc();                                         // back in the Msg Area: Esc ends the form
  Run(ConfigKind::kWelcome, 4);
  MessageConfig m = config.message(ConfigKind::kWelcome, 4);
  EXPECT_EQ(m.sysopTemplate(), "NEWSYSOP.MSG");

  h.templateAnswer = "T:\\TEMPLATES\\A_VERY_LONG_NAME.MSG";
  PassSysopPart();
  h.keys().F(5).Esc();  // F5 in the user Active switch
  Run(ConfigKind::kWelcome, 4);
  EXPECT_EQ(m.userTemplate(), "A_VERY_LONG_");

  h.templateAnswer.clear();
  h.keys().F(5).Esc();  // the user-only birthday form: always the user template
  Run(ConfigKind::kBirthday, 2);
  ASSERT_EQ(h.templateCalls.size(), 3u);
  EXPECT_EQ(h.templateCalls[0].dosPath, "T:\\TEMPLATES\\SYSWE4.MSG");
  EXPECT_EQ(h.templateCalls[0].side, editor::TemplateSide::kSysop);
  EXPECT_EQ(h.templateCalls[1].dosPath, "T:\\TEMPLATES\\USERWE4.MSG");
  EXPECT_EQ(h.templateCalls[1].side, editor::TemplateSide::kUser);
  EXPECT_EQ(h.templateCalls[2].dosPath, "T:\\TEMPLATES\\USERBD2.MSG");
  EXPECT_EQ(h.templateCalls[2].side, editor::TemplateSide::kUser);
}

TEST_F(FormRulesTest, AReportOpensTheSysopTemplateAndRepeatsTheStepOnF3) {
  h.keys().F(3).Space().Enter().F(5).Esc();  // F3 repeats Active; F5 from Area Type
  RunReportForm(h.context, environment, config, ConfigKind::kWeeklyReport);
  EXPECT_EQ(h.keyboard.remaining(), 0u);
  EXPECT_TRUE(config.report(ConfigKind::kWeeklyReport).active());
  ASSERT_EQ(h.templateCalls.size(), 1u);
  EXPECT_EQ(h.templateCalls[0].dosPath, "T:\\TEMPLATES\\WEEKRPT.MSG");
  EXPECT_EQ(h.templateCalls[0].side, editor::TemplateSide::kSysop);
}

TEST_F(FormRulesTest, YearlyMonth13IsRefusedAndDay0Accepted) {
  MessageConfig m = config.message(ConfigKind::kYearly, 1);
  m.setPostDay(5);
  PassSysopPart();
  for (int i = 0; i < 6; ++i) h.keys().Enter();  // the user part
  h.keys().Type("13").Enter().Type("12").F(1);   // refused; look while typing again
  h.keys().Enter().Type("0").Enter();            // month accepted, day
  h.keys().F(1).Enter().Enter().Esc();           // Post to, subject, Esc at step 1
  Run(ConfigKind::kYearly, 1);
  EXPECT_EQ(TextAt(h.help.screens.at(0), 17, LargeRow(18), 24), "(Value between 1 and 12)");
  EXPECT_EQ(TextAt(h.help.screens.at(1), 17, LargeRow(18), 24), std::string(24, ' '));
  EXPECT_EQ(m.postMonth(), 12);
  EXPECT_EQ(m.postDay(), 0);
  EXPECT_EQ(m.postTo(), "All");
}

TEST_F(FormRulesTest, HudsonArea201IsRefusedAnd200Accepted) {
  h.keys().Enter().Enter().Enter().Enter().Enter();
  h.keys().Type("201").Enter().Type("200").F(1).Enter().Esc();
  Run(ConfigKind::kWatchdog, 10);
  EXPECT_EQ(TextAt(h.help.screens.at(0), SmallColumn(5), SmallRow(8), 32),
            "(Hudson areas must be below 200)");
  EXPECT_EQ(config.message(ConfigKind::kWatchdog, 10).sysopArea(), "H200");
}

TEST_F(FormRulesTest, AFileToAttachMustExistAsTheEngineWillFindIt) {
  std::filesystem::create_directories(h.dir() / "files");
  WriteFileText(h.dir() / "files" / "Doc.Txt", "x");
  WriteFileText(h.dir() / "templates" / "ATT.BIN", "x");
  MessageConfig m = config.message(ConfigKind::kUpload, 2);
  m.setFileAttach(true);
  auto toSubject = [&] {
    PassSysopPart();
    for (int i = 0; i < 6; ++i) h.keys().Enter();
  };
  toSubject();
  // Refused, the window waits for a key; then the same file in another case.
  h.keys().Type("nofile.txt").Enter().Type("x");
  h.keys().Type("files\\doc.txt   ").Enter().Esc();
  Run(ConfigKind::kUpload, 2);
  EXPECT_EQ(m.subject(), "FILES\\DOC.TXT");

  toSubject();
  h.keys().Type("t:\\templates\\att.bin").Enter().Esc();  // a drive of KIVO_DRIVES
  Run(ConfigKind::kUpload, 2);
  EXPECT_EQ(m.subject(), "T:\\TEMPLATES\\ATT.BIN");

  toSubject();
  h.keys().Key(0x1519).Enter().Esc();  // Ctrl-Y: an empty file name is accepted
  Run(ConfigKind::kUpload, 2);
  EXPECT_EQ(m.subject(), "");
}

TEST_F(FormRulesTest, AWeeklyDayOf0ShowsMondayAndIsStoredAs1) {
  ReportConfig weekly = config.report(ConfigKind::kWeeklyReport);
  h.keys().F(1).Esc();
  RunReportForm(h.context, environment, config, ConfigKind::kWeeklyReport);
  const TextScreen& shown = h.help.screens.at(0);
  EXPECT_EQ(TextAt(shown, 29, 11, 3), "Mon");
  EXPECT_EQ(shown.At(29, 11).attribute, editor::kMessageFormColours.value);
  EXPECT_EQ(weekly.dayOfWeek(), 1);

  // Tab leaves the day without storing the changed choice; Enter stores it.
  weekly.setDayOfWeek(5);
  for (int i = 0; i < 6; ++i) h.keys().Enter();
  h.keys().Right().Tab();
  for (int i = 0; i < 6; ++i) h.keys().Enter();
  h.keys().Left().Left().Left().Left().Left().Enter().Esc();  // Fri -> Sun
  RunReportForm(h.context, environment, config, ConfigKind::kWeeklyReport);
  EXPECT_EQ(weekly.dayOfWeek(), 7);
}

}  // namespace
}  // namespace kivo::test
