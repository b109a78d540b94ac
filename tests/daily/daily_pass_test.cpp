// End-to-end runs of the daily check: the first pass of a new system, the day-change test,
// KIVO.DAT after a pass, the order of a per-caller run after midnight, a missing USERS.BBS,
// and a user base read in blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/daily/daily_bbs.h"

namespace kivo::test {
namespace {

using readers::HudsonMessage;

// A monthly "@all" slot 1 posting on `day`, its report listing the recipients.
void MonthlyToAll(ConfigBuilder& c, int day) {
  c.sysopMessage(ConfigKind::kMonthly, 1, "", "SCANRPT.MSG")
      .userMessage(ConfigKind::kMonthly, 1, "", "USER.MSG")
      .slot(ConfigKind::kMonthly, 1, [day](MessageConfig& m) {
        m.setPostDay(static_cast<int16_t>(day));
        m.setPostTo("@all");
      });
}

// The file names are the ones the tests' configurations refer to: the first two by MonthlyToAll,
// DAILY.MSG by the daily report. A new template needs the same name in both places.
void WriteTemplates(const DailyBbs& bbs) {
  bbs.WriteTemplate("USER.MSG", {"Hello %USERNAME%"});
  bbs.WriteTemplate("SCANRPT.MSG", {"Sent to:", "%WHOTO%"});
  bbs.WriteTemplate("DAILY.MSG", {"Users %USERMSGS% Sysop %SYSMSGS% Total %TOTALMSGS%"});
}

// One pass on the 24th has both kinds of work due: the monthly slot set for day 24 and the daily
// report. The run on the 23rd only prepares the state file, so whatever is found in the base
// afterwards comes from the second run.
TEST(DailyPass, FirstPassOfANewSystemBeforeAnyCallerPostsIntoTheBbsBase) {
  DailyBbs bbs;
  WriteTemplates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    MonthlyToAll(c, 24);
    c.report(ConfigKind::kDailyReport, "", "DAILY.MSG");
  });
  bbs.WriteUsers({{.name = "Ann Able"}, {.name = "Bob Baker"}, {.name = "Cy Cole"}});

  // The first run creates KIVO.DAT and waits for the next day.
  bbs.SetUpOn("1996-12-23");
  // An empty base after the set-up run is what makes the exact message counts below meaningful.
  EXPECT_EQ(bbs.Base().messages.size(), 0u);
  EXPECT_EQ(CountLog(bbs.LogTexts(), "Starting Daily procedures..."), 0);

  const KivoResult result = bbs.RunOn("1996-12-24");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");

  // Everything went to RemoteAccess's base, none into the engine's directory.
  EXPECT_FALSE(std::filesystem::exists(bbs.work() / "MSGINFO.BBS"));
  const std::vector<HudsonMessage> users = bbs.Board(kUserBoard);
  // The whole vector is compared, so a recipient left out, posted twice or taken out of user base
  // order fails here.
  EXPECT_EQ(Recipients(users), (std::vector<std::string>{"Ann Able", "Bob Baker", "Cy Cole"}));
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(Body(users[1])[0], "Hello Bob Baker");

  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  // Stops the test before the indexed reads below when a report is missing.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].subject, "Monthly Msg Report #1");
  EXPECT_EQ(reports[0].to, kSysop);
  // The list starts with the first recipient.
  EXPECT_EQ(Body(reports[0]),
            (std::vector<std::string>{"Sent to:", "Ann Able", "Bob Baker", "Cy Cole", ""}));
  EXPECT_EQ(reports[1].subject, "Daily Activity Report");
  // Three messages went to users. The sysop total is 2 because the monthly report and this daily
  // report both count, so the report includes itself: 3 + 2 = 5.
  EXPECT_EQ(Body(reports[1])[0], "Users 3 Sysop 2 Total 5");

  const std::vector<std::string> log = bbs.LogTexts();
  EXPECT_EQ(CountLog(log, "Starting Daily procedures..."), 1);
  EXPECT_EQ(CountLog(log, "Daily procedures complete."), 1);
  EXPECT_EQ(CountLog(log, "No Birthday messages to send today..."), 1);
  EXPECT_EQ(CountLog(log, "No Subscription messages to send today..."), 1);
  // The pass must leave no temporary file behind once its work is done.
  EXPECT_FALSE(std::filesystem::exists(bbs.work() / "SCAN.TMP"));
  EXPECT_FALSE(std::filesystem::exists(bbs.work() / "BDAY.TMP"));

  const OwnedRecord<StateRecord> state = bbs.State();
  EXPECT_EQ(state->lastRunDate(), "12/24/1996");
  // The list held three names during the pass, yet the count is back at 1 afterwards, and the
  // monthly slot number is back at 0. Nothing of this scan may carry over into the next pass.
  EXPECT_EQ(state->whoToCount(), 1);
  EXPECT_EQ(state->birthdayNameCount(), 1);
  EXPECT_EQ(state->monthlyMsgNo(), 0);
  EXPECT_FALSE(state->scanActionsWanted());
}

TEST(DailyPass, SecondRunOnTheSameDayDoesNoDailyStep) {
  DailyBbs bbs;
  WriteTemplates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    MonthlyToAll(c, 24);
    c.report(ConfigKind::kDailyReport, "", "DAILY.MSG");
  });
  bbs.WriteUsers({{.name = "Ann Able"}});
  bbs.SetUpOn("1996-12-23");
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));
  const size_t posted = bbs.Base().messages.size();
  // One user gives one user message, the monthly report and the daily report: 1 + 1 + 1 = 3.
  ASSERT_EQ(posted, 3u);
  // The raw bytes are kept rather than single fields, so the comparison after the second run
  // notices a change anywhere in the state file.
  const std::vector<uint8_t> state = ReadFileBytes(bbs.work() / "KIVO.DAT");

  const KivoResult again = bbs.RunOn("1996-12-24");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(bbs.Base().messages.size(), posted);
  EXPECT_EQ(ReadFileBytes(bbs.work() / "KIVO.DAT"), state);
  // The log grows over the runs, so a count still at 1 belongs to the first pass of the day.
  EXPECT_EQ(CountLog(bbs.LogTexts(), "Starting Daily procedures..."), 1);

  // Any other date runs them again, an earlier one too.
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-11-24"), 0));
  EXPECT_EQ(CountLog(bbs.LogTexts(), "Starting Daily procedures..."), 2);
  EXPECT_EQ(bbs.State()->lastRunDate(), "11/24/1996");
}

TEST(DailyPass, StateFileAfterAPassHasTheDayRolledIntoTheWeek) {
  DailyBbs bbs;
  WriteTemplates(bbs);
  bbs.WriteTemplate("REGULAR.MSG", {"Regular post"});
  bbs.WriteConfig([](ConfigBuilder& c) {
    // Slot 3 has only a sysop part, so this pass posts one report and no user message. With no
    // earlier post on record it is due at once, whatever its count of 7 says.
    c.sysopMessage(ConfigKind::kRegular, 3, "", "REGULAR.MSG")
        .slot(ConfigKind::kRegular, 3, [](MessageConfig& m) {
          m.setCount(7);
          m.setPostTo("All");
        });
  });
  bbs.SetUpOn("1996-12-23");
  // A day's activity: daily counter i holds i, weekly counter w holds 1000 + w.
  bbs.EditState([](StateRecord& s) {
    // The values all differ, starting at 1, so a daily counter added to the wrong weekly one
    // changes the sum and is noticed.
    for (int i = kFirstDailyCounter; i <= kLastDailyCounter; ++i) {
      s.setCounter(i, static_cast<uint16_t>(i - kFirstDailyCounter + 1));
    }
    for (const WeeklyCounterSource& w : kWeeklyCounterSources) {
      s.setCounter(w.weekly, static_cast<uint16_t>(1000 + w.weekly));
    }
  });
  // Read before the run because the pass clears the daily counters, and the expected weekly values
  // are worked out from them.
  const OwnedRecord<StateRecord> before = bbs.State();

  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));
  const OwnedRecord<StateRecord> after = bbs.State();
  const std::vector<uint8_t> bytes = ReadFileBytes(bbs.work() / "KIVO.DAT");
  // These 56 bytes are room for 28 counters of 16 bits: the twelve user counters, thirteen sysop
  // counters and three totals named below.
  for (size_t offset = 1780; offset < 1836; ++offset) {
    ASSERT_EQ(bytes[offset], 0) << "daily counter byte " << offset;
  }
  // The day's totals (daily report off): users 1+2 ... summed over the twelve user counters;
  // the regular report of this pass counted into SYSREGULARPOSTED before the roll-up.
  const auto daily = [&](std::string_view name) {
    // The lookup result is used unchecked, so each name passed in must be a known counter.
    // SYSREGULARPOSTED gets one more than its seeded value: seeded with 11, for instance, it would
    // enter the week as 12.
    return before->counter(*CounterIndex(name)) + (name == "SYSREGULARPOSTED" ? 1 : 0);
  };
  int userSum = 0, sysSum = 0;
  for (std::string_view n :
       {"USERDROPPOSTED", "USERUPLDPOSTED", "USERWELCPOSTED", "USERWDOGPOSTED", "USERBDAYPOSTED",
        "USERTIMESONPOSTED", "USERKEYWORDPOSTED", "USERNTHCALLPOSTED", "USERMONTHLYPOSTED",
        "USERYEARLYPOSTED", "USERREGULARPOSTED", "USERSUBSPOSTED"}) {
    userSum += daily(n);
  }
  // SYSDAILYPOSTED belongs in this sum only because the daily report is off; with the report on,
  // the day's total counts the new report instead.
  for (std::string_view n :
       {"SYSDROPPOSTED", "SYSUPLDPOSTED", "SYSWELCPOSTED", "SYSWDOGPOSTED", "SYSBDAYPOSTED",
        "SYSTIMESONPOSTED", "SYSKEYWORDPOSTED", "SYSNTHCALLPOSTED", "SYSMONTHLYPOSTED",
        "SYSYEARLYPOSTED", "SYSREGULARPOSTED", "SYSSUBSPOSTED", "SYSDAILYPOSTED"}) {
    sysSum += daily(n);
  }
  for (const WeeklyCounterSource& w : kWeeklyCounterSources) {
    int grown = 0;
    const std::string_view source = CounterMetastring(w.daily);
    // The three totals were seeded too, but the pass works them out afresh, so their expected
    // growth comes from the sums and not from the seeded values.
    if (source == "USERMSGS") {
      grown = userSum;
    } else if (source == "SYSMSGS") {
      grown = sysSum;
    } else if (source == "TOTALMSGS") {
      grown = userSum + sysSum;
    } else {
      grown = daily(source);
    }
    // The week is added to, not replaced: the seeded 1000 + index must survive, with the day's
    // value on top.
    EXPECT_EQ(after->counter(w.weekly), 1000 + w.weekly + grown) << CounterMetastring(w.weekly);
  }
  EXPECT_EQ(after->regularLastPost(3), 2450441);  // 24 December 1996
  EXPECT_EQ(after->regularLastPost(1), 0);
}

TEST(DailyPass, PerCallerRunAfterMidnightHandlesTheSessionFirst) {
  DailyBbs bbs;
  WriteTemplates(bbs);
  bbs.WriteTemplate("DROP.MSG", {"%USERNAME% dropped carrier"});
  bbs.WriteConfig([](ConfigBuilder& c) {
    c.sysopMessage(ConfigKind::kCarrierDrop, 1, "", "DROP.MSG");
    c.report(ConfigKind::kDailyReport, "", "DAILY.MSG");
  });
  bbs.WriteUsers({{.name = "John Smith"}});
  bbs.SetUpOn("1996-12-23");
  // Written after the set-up run, so the session is first met by the run under test.
  bbs.WriteRaLog(
      "\r\n"
      "----------  Tue 24 Dec 1996, RemoteAccess 2.62\r\n"
      "+ 24-Dec 00:10:00 RA1  John Smith on-line at 2400 bps\r\n"
      "+ 24-Dec 00:12:00 RA1  Lost carrier\r\n");

  const KivoResult result = bbs.RunOn("1996-12-24");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> log = bbs.LogTexts();
  const auto session = std::find(log.begin(), log.end(), "Posting Sysop Carrier Drop Report #1");
  const auto daily = std::find(log.begin(), log.end(), "Starting Daily procedures...");
  // Both entries must exist before their order is compared: a missing daily entry would be end(),
  // which lies after any session entry and would let the comparison pass.
  ASSERT_NE(session, log.end());
  ASSERT_NE(daily, log.end());
  EXPECT_LT(session, daily);
  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  // The carrier drop report and the daily report, one each, which also gives the sysop count of 2
  // below.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].subject, "Carrier Drop Report #1");
  // The day's report counts the session's report.
  EXPECT_EQ(Body(reports[1])[0], "Users 0 Sysop 2 Total 2");
}

TEST(DailyPass, MissingUsersFileEndsThePassWithScreenEight) {
  DailyBbs bbs;
  WriteTemplates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) { c.report(ConfigKind::kDailyReport, "", "DAILY.MSG"); });
  bbs.SetUpOn("1996-12-23");
  // Removed only after the set-up run, so KIVO.DAT already exists and the pass gets as far as
  // needing the users.
  std::filesystem::remove(bbs.usersFile());

  const KivoResult result = bbs.RunOn("1996-12-24");
  // The missing file is reported on the screen and not through the exit code, which stays 0.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(result.hasScreen);
  bool shown = false;
  for (const std::string& row : result.text) {
    shown = shown || row.find("Users.BBS NOT found") != std::string::npos;
  }
  EXPECT_TRUE(shown);
  // The date was taken before the scan: the pass is not repeated today, and nothing after the
  // scan ran.
  EXPECT_EQ(bbs.State()->lastRunDate(), "12/24/1996");
  // The daily report is switched on, so an empty base shows that the pass stopped before reaching
  // it.
  EXPECT_EQ(bbs.Base().messages.size(), 0u);
  EXPECT_EQ(CountLog(bbs.LogTexts(), "Daily procedures complete."), 0);
}

TEST(DailyPass, UserBaseReadInBlocksReachesEveryWholeRecordInOrder) {
  DailyBbs bbs;
  WriteTemplates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) { MonthlyToAll(c, 24); });
  // More than two blocks, the last one short, and a trailing piece that is no user.
  UsersBuilder users;
  std::vector<std::string> names;
  for (int i = 0; i < 130; ++i) {
    // Numbered names make each record distinct, so one skipped or read twice at a block boundary
    // shows up in the comparison.
    names.push_back("User " + std::to_string(i));
    users.Add(UserSpec{.name = names.back()});
  }
  users.TrailingBytes(std::vector<uint8_t>(500, 'x'));
  users.WriteTo(bbs.usersFile());
  bbs.SetUpOn("1996-12-23");

  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));
  EXPECT_EQ(Recipients(bbs.Board(kUserBoard)), names);
  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  ASSERT_EQ(reports.size(), 1u);
  std::vector<std::string> listed = Body(reports[0]);
  // The heading, 130 names and an empty last line make 132 lines; the check also keeps the
  // iterator range below inside the vector.
  ASSERT_EQ(listed.size(), names.size() + 2);
  EXPECT_EQ(std::vector<std::string>(listed.begin() + 1, listed.begin() + 1 + 130), names);
}

}  // namespace
}  // namespace kivo::test
