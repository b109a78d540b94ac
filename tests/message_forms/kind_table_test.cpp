// Every kind of message, opened in its first, a middle and its last slot from the module's
// pull-down, filled in through the keys a sysop presses (both parts, the mail and co-sysop
// dialogs, the kind-specific field, a file to attach, conditions and actions), and left: the
// slot in KIVO.$$$ must hold exactly those values and no other byte may have changed.
#include <gtest/gtest.h>

#include <functional>

#include "common/kivo_config.h"
#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/midnight_module.h"
#include "editor/message_forms/normal_module.h"
#include "tests/message_forms/form_harness.h"

namespace kivo::test {
namespace {

using editor::MenuExit;

struct KindCase {
  ConfigKind kind;
  // Keys of the kind-specific field and Post to, and the values they give.
  std::function<void(KeyScript&)> kindKeys;
  std::function<void(KivoConfig&, MessageConfig&)> kindValues;
};

void NoKeys(KeyScript&) {}
void NoValues(KivoConfig&, MessageConfig&) {}

std::vector<KindCase> Cases() {
  return {
      {ConfigKind::kWelcome, NoKeys, NoValues},
      {ConfigKind::kUpload, NoKeys, NoValues},
      {ConfigKind::kWatchdog, NoKeys, NoValues},
      {ConfigKind::kCarrierDrop,
       [](KeyScript& k) { k.Space().Enter().Type("DOS shell : LORD").Enter().Esc(); },
       [](KivoConfig& c, MessageConfig&) {
         c.main().setDoorFeature(true);
         c.main().setDoorStrings(1, "DOS shell : LORD");
       }},
      {ConfigKind::kTimesOn, [](KeyScript& k) { k.Type("25").Enter(); },
       [](KivoConfig&, MessageConfig& m) { m.setCount(25); }},
      {ConfigKind::kKeyword, [](KeyScript& k) { k.Type("Free beer").Enter(); },
       [](KivoConfig&, MessageConfig& m) { m.setKeyword("Free beer"); }},
      {ConfigKind::kNthCall, [](KeyScript& k) { k.Type("7").Enter(); },
       [](KivoConfig&, MessageConfig& m) { m.setCount(7); }},
      {ConfigKind::kBirthday, NoKeys, NoValues},
      {ConfigKind::kRegular, [](KeyScript& k) { k.Type("14").Enter().Type("John Doe").Enter(); },
       [](KivoConfig&, MessageConfig& m) {
         m.setCount(14);
         m.setPostTo("John Doe");
       }},
      {ConfigKind::kMonthly, [](KeyScript& k) { k.Type("15").Enter().Enter(); },
       [](KivoConfig&, MessageConfig& m) {
         m.setPostDay(15);
         m.setPostTo("All");
       }},
      {ConfigKind::kYearly, [](KeyScript& k) { k.Type("12").Enter().Type("25").Enter().Enter(); },
       [](KivoConfig&, MessageConfig& m) {
         m.setPostMonth(12);
         m.setPostDay(25);
         m.setPostTo("All");
       }},
      {ConfigKind::kSubsExpiry, [](KeyScript& k) { k.Type("30").Enter(); },
       [](KivoConfig&, MessageConfig& m) { m.setCount(30); }},
  };
}

// Opens the pull-down item of `kind` and, for a kind with ten messages, message `slot`.
void OpenFromMenu(KeyScript& k, ConfigKind kind, int slot) {
  const auto& normal = editor::kNormalKinds;
  const auto& midnight = editor::kMidnightKinds;
  auto item = std::find(normal.begin(), normal.end(), kind);
  const int index =
      item != normal.end()
          ? static_cast<int>(item - normal.begin())
          : static_cast<int>(std::find(midnight.begin(), midnight.end(), kind) - midnight.begin());
  k.Down(index).Enter();
  if (!KindInfo(kind).isReport) k.Down(slot - 1).Enter();
}

MenuExit RunModuleOf(FormHarness& h, ConfigKind kind) {
  const auto& normal = editor::kNormalKinds;
  if (std::find(normal.begin(), normal.end(), kind) != normal.end()) {
    return editor::RunNormalModuleWith(h.context, h.TemplateEditor());
  }
  return editor::RunMidnightModuleWith(h.context, h.TemplateEditor());
}

// The sysop part: on, JAM, echomail with its dialog, a template name, co-sysop Ann who also
// sends the user messages (`withFrom`), and a JAM base typed in lower case.
void SysopKeys(KeyScript& k, bool withFrom) {
  k.Space().Enter();  // Active
  k.Space().Enter();  // Area Type: JAM
  k.Space().Enter();  // Msg Type: Echo, then the EchoMail dialog
  k.Enter().Type("2").Enter().Type("250").Enter().Type("10").Enter().Enter();
  k.Type("My BBS").Enter().Esc();
  k.Type("s.msg").Enter();  // Template Filename
  k.Space().Enter();        // Co-Sysop Feature, then the dialog
  k.Type("Ann").Enter().Enter().Enter();
  if (withFrom) k.Space().Enter();  // from: Co-Sysop No.1
  k.Esc();
  k.Type("c:\\jam\\sysop").Enter();  // Msg Area
}

void SysopValues(MessageConfig& m, bool withFrom) {
  m.setSysopActive(true);
  m.setSysopArea("JC:\\JAM\\SYSOP");
  m.setSysopMsgType('E');
  m.setOriginAddress(MessageSide::kSysop, {2, 250, 10, 0});
  m.setSysopOrigin("My BBS");
  m.setSysopTemplate("S.MSG");
  m.setCoSysopFeature(true);
  m.setCoSysops(1, "Ann");
  if (withFrom) m.setPostFrom(1);
}

// Conditions and actions reached with F3 from the file field, closed with Esc.
void ConditionKeys(KeyScript& k, bool resetCounters) {
  k.Type("10").Enter();                       // Min. SecLevel
  k.Enter();                                  // Max. SecLevel
  k.Type("18").Enter();                       // Min. Age
  k.Enter();                                  // Max. Age
  k.Space().Right().Space().Space().Enter();  // A1 X, A2 O
  k.Type("5").Enter();                        // Group
  k.Space().Enter();                          // Sex: Both -> Male
  k.Enter();                                  // Language
  k.Enter();                                  // Alter SecLevel: NONE, no values
  k.Down().Space().Enter();                   // action B1 X
  k.Type("7").Enter();                        // group action
  if (resetCounters) k.Space().Enter();       // Reset UL/DL Counters
  k.Esc();
}

void ConditionValues(MessageConfig& m, bool resetCounters) {
  m.setMinSecLevel(10);
  m.setMinAge(18);
  m.setCondFlags('A', 1, 'X');
  m.setCondFlags('A', 2, 'O');
  m.setGroupCond(5);
  m.setSexCond('M');
  m.setActionFlags('B', 1, 'X');
  m.setGroupAction(7);
  if (resetCounters) m.setPostMonth(1);
}

// The user part: on, Hudson 12, local, the default template, a file to attach, the
// kind-specific keys, then F3 from the file field into Conditions/Actions and back.
void UserKeys(KeyScript& k, const KindCase& kindCase, bool resetCounters) {
  k.Space().Enter();  // Active
  k.Enter();          // Area Type
  k.Enter();          // Msg Type
  k.Enter();          // Template Filename
  k.Space().Enter();  // File Attach
  k.Type("12").Enter();
  kindCase.kindKeys(k);
  k.Type("attach.txt").F(3);
  ConditionKeys(k, resetCounters);
  k.Enter();  // the file field again, then back to step 1
}

class KindTableTest : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(KindTableTest, StoresExactlyWhatTheSysopTyped) {
  const KindCase kindCase = Cases()[std::get<0>(GetParam())];
  const int slot = std::get<1>(GetParam());
  const ConfigKind kind = kindCase.kind;
  FormHarness h;
  WriteFileText(h.dir() / "ATTACH.TXT", "attached");
  const KivoConfig before = h.BaseConfig();
  h.WriteWorkingCopy(before);

  const bool userOnly = kind == ConfigKind::kBirthday && slot >= 2;
  const bool reset = editor::FormKind(kind).resetCounters;
  KeyScript k = h.keys();
  OpenFromMenu(k, kind, slot);
  if (!userOnly) SysopKeys(k, true);
  UserKeys(k, kindCase, reset);
  k.Esc().Esc().Esc();  // the form at step 1, the list, the pull-down
  EXPECT_EQ(RunModuleOf(h, kind), MenuExit::kEscape);
  EXPECT_EQ(h.keyboard.remaining(), 0u);

  KivoConfig expected = before;
  MessageConfig m = expected.message(kind, slot);
  if (!userOnly) SysopValues(m, true);
  m.setUserActive(true);
  m.setUserTemplate(DefaultUserTemplate(kind, slot));
  m.setUserArea("H012");
  m.setFileAttach(true);
  m.setSubject("ATTACH.TXT");
  ConditionValues(m, reset);
  kindCase.kindValues(expected, m);

  const KivoConfig after = h.ReadWorkingCopy();
  EXPECT_EQ(DifferingOffsets(after, expected), std::vector<size_t>{})
      << KindInfo(kind).name << " slot " << slot;
  EXPECT_TRUE(h.templateCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, KindTableTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 12),
                                            ::testing::Values(1, 5, 10)));

// The two reports: the same sysop keys (without the "from" choice), the weekly day of the week,
// copied back field by field into their ReportConfig.
class ReportTableTest : public ::testing::TestWithParam<ConfigKind> {};

TEST_P(ReportTableTest, StoresExactlyWhatTheSysopTyped) {
  const ConfigKind kind = GetParam();
  const bool weekly = kind == ConfigKind::kWeeklyReport;
  FormHarness h;
  const KivoConfig before = h.BaseConfig();
  h.WriteWorkingCopy(before);

  KeyScript k = h.keys();
  OpenFromMenu(k, kind, 1);
  SysopKeys(k, false);
  if (weekly) k.Right().Right().Enter();  // Wednesday
  k.Esc().Esc();                          // the form at step 1, the pull-down
  EXPECT_EQ(editor::RunMidnightModuleWith(h.context, h.TemplateEditor()), MenuExit::kEscape);
  EXPECT_EQ(h.keyboard.remaining(), 0u);

  KivoConfig expected = before;
  ReportConfig r = expected.report(kind);
  r.setActive(true);
  r.setArea("JC:\\JAM\\SYSOP");
  r.setMsgType('E');
  r.setZone(2);
  r.setNet(250);
  r.setNode(10);
  r.setOrigin("My BBS");
  r.setTemplateName("S.MSG");
  r.setCoSysopFeature(true);
  r.setCoSysops(1, "Ann");
  if (weekly) r.setDayOfWeek(3);
  EXPECT_EQ(DifferingOffsets(h.ReadWorkingCopy(), expected), std::vector<size_t>{});
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportTableTest,
                         ::testing::Values(ConfigKind::kDailyReport, ConfigKind::kWeeklyReport));

}  // namespace
}  // namespace kivo::test
