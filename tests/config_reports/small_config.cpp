#include "tests/config_reports/small_config.h"

namespace kivo::test {

namespace {

void SetFlags(MessageConfig& m, bool actions, char set, int flag, char value) {
  if (actions) {
    m.setActionFlags(set, flag, value);
  } else {
    m.setCondFlags(set, flag, value);
  }
}

}  // namespace

ConfigBuilder SmallConfig() {
  ConfigBuilder b;
  b.systemName("Test BBS")
      .sysopName("Jon Sysop")
      .defaultAreas("H001", "JC:\\JAM\\USERS")
      .templateDir("C:\\KIVO\\TPL\\")
      .raPath("C:\\RA\\")
      .logFile("KIVO*N.LOG");

  // Welcome 1: both parts, an echomail sysop part with two co-sysops, a JAM user part that
  // attaches a file, conditions and actions of every sort.
  b.sysopMessage(ConfigKind::kWelcome, 1, "H002")
      .userMessage(ConfigKind::kWelcome, 1, "JC:\\JAM\\WELCOME")
      .slot(ConfigKind::kWelcome, 1, [](MessageConfig& m) {
        m.setSysopMsgType('E');
        m.setOriginAddress(MessageSide::kSysop, {2, 280, 1, 0});
        m.setSysopOrigin("Test BBS - the sysop's side");
        m.setCoSysopFeature(true);
        m.setCoSysops(1, "Jane Doe");
        m.setCoSysops(3, "Bob Smith");
        m.setFileAttach(true);
        m.setSubject("C:\\FILES\\RULES.TXT");
        m.setMinSecLevel(10);
        m.setMaxSecLevel(100);
        m.setMinAge(18);
        m.setMaxAge(65);
        SetFlags(m, false, 'A', 1, 'X');
        SetFlags(m, false, 'A', 3, 'O');
        SetFlags(m, false, 'B', 8, 'X');
        m.setGroupCond(5);
        m.setSexCond('F');
        SetFlags(m, true, 'A', 2, 'X');
        SetFlags(m, true, 'C', 1, 'T');
        SetFlags(m, true, 'D', 8, 'O');
        m.setSecLevelAction('R');
        m.setSecLevelValue(10);
        m.setSecLevelLimit(200);
        m.setGroupAction(7);
      });
  // Welcome 2: the sysop part only, into the default area; the inactive user part holds a
  // subject that only mode 1 shows.
  b.sysopMessage(ConfigKind::kWelcome, 2, "").slot(ConfigKind::kWelcome, 2, [](MessageConfig& m) {
    m.setUserTemplate("USERWE2.MSG");
    m.setSubject("Not shown in mode 2");
  });

  // Upload 3: the user part only, echomail, a changed security level.
  b.userMessage(ConfigKind::kUpload, 3, "H003").slot(ConfigKind::kUpload, 3, [](MessageConfig& m) {
    m.setUserMsgType('E');
    m.setOriginAddress(MessageSide::kUser, {2, 280, 2, 5});
    m.setUserOrigin("Uploads welcome");
    m.setSubject("Thanks for the upload");
    m.setSecLevelAction('C');
    m.setSecLevelValue(50);
    m.setSexCond('M');
    m.setLanguageCond(2);
  });

  b.sysopMessage(ConfigKind::kWatchdog, 1, "H004");

  // Carrier drop 1: co-sysop copies on but no names; three door strings, one longer than the
  // report shows, with a gap.
  b.sysopMessage(ConfigKind::kCarrierDrop, 1, "H005")
      .slot(ConfigKind::kCarrierDrop, 1, [](MessageConfig& m) { m.setCoSysopFeature(true); })
      .doorStrings(1, "DOS shell : DOORS.BAT")
      .doorStrings(3, "Exit at errorlevel 5 from the longest door")
      .doorStrings(4, "TradeWars")
      .doorFeature(true);

  // Times on 4: the user part after 25 calls, lowering the security level.
  b.userMessage(ConfigKind::kTimesOn, 4, "H003")
      .slot(ConfigKind::kTimesOn, 4, [](MessageConfig& m) {
        m.setCount(25);
        m.setSubject("25 calls!");
        m.setSecLevelAction('L');
        m.setSecLevelValue(5);
        m.setSecLevelLimit(10);
      });

  b.sysopMessage(ConfigKind::kKeyword, 2, "H002")
      .slot(ConfigKind::kKeyword, 2, [](MessageConfig& m) { m.setKeyword("BBS"); });

  // The reports: the daily one active, the weekly one inactive but set up for echomail.
  b.report(ConfigKind::kDailyReport, "H006").edit([](KivoConfig& c) {
    ReportConfig weekly = c.report(ConfigKind::kWeeklyReport);
    weekly.setTemplateName("WEEKRPT.MSG");
    weekly.setMsgType('E');
    weekly.setOrigin("Weekly statistics");
    weekly.setZone(2);
    weekly.setNet(280);
    weekly.setNode(1);
    weekly.setDayOfWeek(3);
    weekly.setCoSysopFeature(true);
    weekly.setCoSysops(2, "Jane Doe");
  });

  // Birthday 1 with both parts, birthday 2 with the user part only.
  b.sysopMessage(ConfigKind::kBirthday, 1, "H007")
      .userMessage(ConfigKind::kBirthday, 1, "H008")
      .slot(ConfigKind::kBirthday, 1, [](MessageConfig& m) { m.setSubject("Happy Birthday!"); })
      .userMessage(ConfigKind::kBirthday, 2, "H008")
      .slot(ConfigKind::kBirthday, 2, [](MessageConfig& m) { m.setSubject("Many happy returns"); });

  // Regular 1: a netmail user message every 7 days, the sysop part off.
  b.userMessage(ConfigKind::kRegular, 1, "H009")
      .slot(ConfigKind::kRegular, 1, [](MessageConfig& m) {
        m.setCount(7);
        m.setUserMsgType('N');
        m.setOriginAddress(MessageSide::kUser, {2, 280, 1, 0});
        m.setUserOrigin("Netmail origin");
        m.setDestAddress({2, 280, 9, 0});
        m.setPostTo("Jane Doe");
        m.setSubject("Weekly news");
      });

  // Monthly 1 on the 22nd to all; monthly 2 inactive and without a day.
  b.sysopMessage(ConfigKind::kMonthly, 1, "H002")
      .userMessage(ConfigKind::kMonthly, 1, "JC:\\JAM\\NEWS")
      .slot(ConfigKind::kMonthly, 1, [](MessageConfig& m) {
        m.setPostDay(22);
        m.setSubject("Monthly news");
      });

  b.sysopMessage(ConfigKind::kYearly, 1, "H002").slot(ConfigKind::kYearly, 1, [](MessageConfig& m) {
    m.setPostDay(1);
    m.setPostMonth(2);
  });

  b.userMessage(ConfigKind::kSubsExpiry, 1, "H003")
      .slot(ConfigKind::kSubsExpiry, 1, [](MessageConfig& m) {
        m.setCount(14);
        m.setPostMonth(1);
        m.setSubject("Your subscription");
      });

  b.edit([](KivoConfig& c) {
    ExternalsBlock& x = c.externals();
    x.regularExternals(1).setActive(true);
    x.regularExternals(1).setCommandLine("C:\\BIN\\PACK.BAT /ALL");
    x.regularExternals(1).setFrequency(7);
    x.monthlyExternals(1).setActive(true);
    x.monthlyExternals(1).setCommandLine("MAINT.EXE");
    x.monthlyExternals(1).setRunDay(3);
    x.yearlyExternals(1).setActive(true);
    x.yearlyExternals(1).setCommandLine("YEAREND.BAT");
    x.yearlyExternals(1).setRunDay(31);
    x.yearlyExternals(1).setRunMonth(12);
    x.yearlyExternals(2).setCommandLine("OLD.BAT");
    x.yearlyExternals(2).setRunDay(5);
  });
  return b;
}

}  // namespace kivo::test
