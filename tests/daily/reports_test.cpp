// End-to-end runs of the daily and weekly reports: the day's totals with the report on, off,
// or only its co-sysop copies on; the weekly report on its day and the weekly counters cleared
// on the report's day whether it is on or off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/daily/daily_bbs.h"

namespace kivo::test {
namespace {

using readers::HudsonMessage;

uint16_t Counter(const StateRecord& state, std::string_view name) {
  return state.counter(*CounterIndex(name));
}

void SetCounter(StateRecord& state, std::string_view name, uint16_t value) {
  state.setCounter(*CounterIndex(name), value);
}

// Yesterday's activity: 3 user messages, 4 sysop reports and 5 daily reports.
void YesterdaysActivity(StateRecord& s) {
  SetCounter(s, "USERUPLDPOSTED", 1);
  SetCounter(s, "USERSUBSPOSTED", 2);
  SetCounter(s, "SYSDROPPOSTED", 3);
  SetCounter(s, "SYSNTHCALLPOSTED", 1);
  SetCounter(s, "SYSDAILYPOSTED", 5);
}

struct TotalsCase {
  std::string name;
  bool active;
  bool coSysopCopies;
  std::vector<std::string> addressees;  // of the reports posted
  uint16_t sysopMessages;               // SYSMSGS of the day
  uint16_t dailyReports;                // SYSDAILYPOSTED of the day, after the report
};

TEST(DailyReport, TotalsCountTheReportWhenItIsOnAndTheReportsPostedWhenItIsOff) {
  const std::vector<TotalsCase> cases = {
      {"report on", true, false, {kSysop}, 4 + 1, 5 + 1},
      {"report off", false, false, {}, 4 + 5, 5},
      {"only co-sysop copies on", false, true, {}, 4 + 1, 5},
      {"report and co-sysop copies on", true, true, {kSysop, "Co One", "Co Three"}, 4 + 1, 5 + 3},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.name);
    DailyBbs bbs;
    bbs.WriteTemplate("DAILY.MSG", {"Users %USERMSGS% Sysop %SYSMSGS% Total %TOTALMSGS%"});
    bbs.WriteConfig([&](ConfigBuilder& b) {
      b.report(ConfigKind::kDailyReport, "", "DAILY.MSG");
      b.edit([&](KivoConfig& k) {
        ReportConfig daily = k.midnight().daily();
        daily.setActive(c.active);
        daily.setCoSysopFeature(c.coSysopCopies);
        daily.setCoSysops(1, "Co One");
        daily.setCoSysops(2, "   ");
        daily.setCoSysops(3, "Co Three");
      });
    });
    bbs.SetUpOn("1996-12-23");
    bbs.EditState(YesterdaysActivity);
    ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));

    const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
    std::vector<std::string> addressees;
    for (const HudsonMessage& m : reports) {
      addressees.push_back(m.to);
      EXPECT_EQ(m.subject, "Daily Activity Report");
      EXPECT_EQ(Body(m)[0], "Users 3 Sysop " + std::to_string(c.sysopMessages) + " Total " +
                                std::to_string(3 + c.sysopMessages));
    }
    EXPECT_EQ(addressees, c.addressees);

    // The week got the day's values; the day is cleared.
    const OwnedRecord<StateRecord> state = bbs.State();
    EXPECT_EQ(Counter(state.view(), "USERMSGSWEEK"), 3);
    EXPECT_EQ(Counter(state.view(), "SYSMSGSWEEK"), c.sysopMessages);
    EXPECT_EQ(Counter(state.view(), "TOTALMSGSWEEK"), 3 + c.sysopMessages);
    EXPECT_EQ(Counter(state.view(), "SYSDAILYWEEK"), c.dailyReports);
    EXPECT_EQ(Counter(state.view(), "USERSUBSWEEK"), 2);
    EXPECT_EQ(Counter(state.view(), "SYSDROPWEEK"), 3);
    EXPECT_EQ(Counter(state.view(), "SYSDAILYPOSTED"), 0);
    EXPECT_EQ(Counter(state.view(), "USERMSGS"), 0);
  }
}

TEST(WeeklyReport, PostedOnItsSundayAfterTheDayWasAddedThenTheWeekIsCleared) {
  DailyBbs bbs;
  bbs.WriteTemplate("WEEK.MSG",
                    {"Week users %USERMSGSWEEK% sysop %SYSMSGSWEEK% total %TOTALMSGSWEEK%",
                     "Uploads %USERUPLDWEEK%"});
  bbs.WriteConfig([](ConfigBuilder& b) {
    b.report(ConfigKind::kWeeklyReport, "", "WEEK.MSG");
    b.edit([](KivoConfig& k) {
      k.midnight().weekly().setDayOfWeek(7);
      k.midnight().weekly().setCoSysopFeature(true);
      k.midnight().weekly().setCoSysops(2, "Co Two");
    });
  });
  bbs.SetUpOn("1996-12-27");  // a Friday

  // Saturday: no report, the week grows.
  bbs.EditState([](StateRecord& s) { SetCounter(s, "USERUPLDPOSTED", 2); });
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-28"), 0));
  EXPECT_EQ(bbs.Board(kSysopBoard).size(), 0u);
  EXPECT_EQ(Counter(bbs.State().view(), "USERUPLDWEEK"), 2);

  // Sunday: the report shows the week with Sunday's day in it, to the sysop and the co-sysop.
  bbs.EditState([](StateRecord& s) {
    SetCounter(s, "USERUPLDPOSTED", 3);
    SetCounter(s, "SYSDROPPOSTED", 1);
  });
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-29"), 0));
  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].to, kSysop);
  EXPECT_EQ(reports[1].to, "Co Two");
  for (const HudsonMessage& m : reports) {
    EXPECT_EQ(m.subject, "Weekly Activity Report");
    EXPECT_EQ(Body(m), (std::vector<std::string>{"Week users 5 sysop 1 total 6", "Uploads 5"}));
  }
  const std::vector<uint8_t> bytes = ReadFileBytes(bbs.work() / "KIVO.DAT");
  for (size_t offset = 1780; offset < 1894; ++offset) {
    if (offset == 1890 || offset == 1891) continue;  // the reserved word
    ASSERT_EQ(bytes[offset], 0) << "counter byte " << offset;
  }
}

TEST(WeeklyReport, SwitchedOffItsDayStillClearsTheWeek) {
  DailyBbs bbs;
  bbs.WriteTemplate("WEEK.MSG", {"Week"});
  bbs.WriteConfig([](ConfigBuilder& b) {
    b.report(ConfigKind::kWeeklyReport, "", "WEEK.MSG");
    b.edit([](KivoConfig& k) {
      k.midnight().weekly().setActive(false);
      k.midnight().weekly().setDayOfWeek(3);
    });
  });
  bbs.SetUpOn("1996-12-30");
  bbs.EditState([](StateRecord& s) {
    SetCounter(s, "SYSWELCWEEK", 40);
    SetCounter(s, "SYSWELCPOSTED", 2);
  });

  // Tuesday 31 December, then Wednesday 1 January: two passes; the week ends on the second.
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-31"), 0));
  EXPECT_EQ(Counter(bbs.State().view(), "SYSWELCWEEK"), 42);
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1997-01-01"), 0));
  EXPECT_EQ(bbs.State()->lastRunDate(), "1/1/1997");
  EXPECT_EQ(Counter(bbs.State().view(), "SYSWELCWEEK"), 0);
  EXPECT_EQ(Counter(bbs.State().view(), "TOTALMSGSWEEK"), 0);
  EXPECT_EQ(bbs.Base().messages.size(), 0u);
  EXPECT_EQ(CountLog(bbs.LogTexts(), "Daily procedures complete."), 2);
}

}  // namespace
}  // namespace kivo::test
