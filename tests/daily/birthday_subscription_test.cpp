// End-to-end runs of the birthday and subscription-expiry scan: 29 February in leap and common
// years, dates of blanks, three birthday slots for one user, the expiry warning days ahead, the
// two-digit year of the 1900s, and the reset of the transfer counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/users_bbs.h"
#include "tests/daily/daily_bbs.h"

namespace kivo::test {
namespace {

using readers::HudsonMessage;

// Both parts sit in slot 1 with an empty area; the tests look for the greeting on kUserBoard and
// the report on kSysopBoard.
void BirthdayConfig(ConfigBuilder& c) {
  c.userMessage(ConfigKind::kBirthday, 1, "", "BDAY.MSG")
      .sysopMessage(ConfigKind::kBirthday, 1, "", "BDAYRPT.MSG");
}

void BirthdayTemplates(const DailyBbs& bbs) {
  // The two templates expand differently: the greeting goes out once per message, while
  // %BIRTHDAYNAME% in the report stands for the whole list of names.
  bbs.WriteTemplate("BDAY.MSG", {"Happy birthday from %BBSNAME%"});
  bbs.WriteTemplate("BDAYRPT.MSG", {"Birthdays today:", "%BIRTHDAYNAME%"});
}

// Someone born on 29 February is greeted on that day alone: in 1997 neither 28 February nor 1
// March takes its place. The 1 March case has a birthday of its own, which shows that the scan did
// run that day.
TEST(BirthdayScan, TwentyNinthOfFebruaryOnlyInLeapYearsAndBlankDatesNever) {
  struct Case {
    std::string date;
    std::vector<std::string> greeted;
  };
  const std::vector<Case> cases = {
      {"1996-02-29", {"Leap Lee"}},
      {"1997-02-28", {}},
      {"1997-03-01", {"March First"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    DailyBbs bbs;
    BirthdayTemplates(bbs);
    bbs.WriteConfig(BirthdayConfig);
    bbs.WriteUsers({{.name = "Leap Lee", .birthDate = "02-29-60"},
                    {.name = "No Date", .birthDate = "  -  -  "},
                    {.name = "Empty Date", .birthDate = ""},
                    {.name = "March First", .birthDate = "03-01-80"}});
    // The setup is dated the day before, so the run under test falls on a new day: for 1997-03-01
    // it is 1997-02-28.
    bbs.SetUpOn(DayBefore(c.date));
    ASSERT_TRUE(ExitedWith(bbs.RunOn(c.date), 0));

    const std::vector<HudsonMessage> greetings = bbs.Board(kUserBoard);
    EXPECT_EQ(Recipients(greetings), c.greeted);
    for (const HudsonMessage& m : greetings) {
      EXPECT_EQ(m.subject, "Happy Birthday!");
      EXPECT_EQ(Body(m), std::vector<std::string>{"Happy birthday from Daily Test BBS"});
    }
    const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
    const std::vector<std::string> log = bbs.LogTexts();
    // A day without birthdays gives no report at all, not one with an empty list, and says so once
    // in the log.
    if (c.greeted.empty()) {
      EXPECT_TRUE(reports.empty());
      EXPECT_EQ(CountLog(log, "No Birthday messages to send today..."), 1);
    } else {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].subject, "Birthday Report");
      // The name list ends with an empty line, hence the last element: one name gives two lines
      // after the heading.
      EXPECT_EQ(Body(reports[0]), (std::vector<std::string>{"Birthdays today:", c.greeted[0], ""}));
      EXPECT_EQ(CountLog(log, "No Birthday messages to send today..."), 0);
    }
    // The scan must not leave its temporary file in the work directory, whether or not somebody
    // was greeted.
    EXPECT_FALSE(std::filesystem::exists(bbs.work() / "BDAY.TMP"));
  }
}

TEST(BirthdayScan, ThreeSlotsForOneUserGiveThreeMessagesAndOneReportListingThem) {
  DailyBbs bbs;
  BirthdayTemplates(bbs);
  // Each slot gets its own text, so the check below can tell which slot wrote which message and
  // that they went out in slot order.
  for (int n = 1; n <= 3; ++n) {
    bbs.WriteTemplate("BDAY" + std::to_string(n) + ".MSG", {"Greeting " + std::to_string(n)});
  }
  bbs.WriteConfig([](ConfigBuilder& c) {
    // Only slot 1 has a sysop part, yet its single report lists the user once for each slot that
    // greeted him.
    c.sysopMessage(ConfigKind::kBirthday, 1, "", "BDAYRPT.MSG");
    for (int n = 1; n <= 3; ++n) {
      c.userMessage(ConfigKind::kBirthday, n, "", "BDAY" + std::to_string(n) + ".MSG");
    }
    // The fourth slot is meant for women only.
    c.userMessage(ConfigKind::kBirthday, 4, "", "BDAY1.MSG");
    // The birthday user has sex 1, which must not meet this condition; a fourth greeting would
    // break the count of 3 below.
    c.slot(ConfigKind::kBirthday, 4, [](MessageConfig& m) { m.setSexCond('F'); });
  });
  bbs.WriteUsers({{.name = "Other User", .birthDate = "05-05-55"},
                  {.name = "Bart Day", .birthDate = "12-24-70", .sex = 1}});
  bbs.SetUpOn("1996-12-23");
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));

  const std::vector<HudsonMessage> greetings = bbs.Board(kUserBoard);
  ASSERT_EQ(greetings.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(greetings[n].to, "Bart Day");
    EXPECT_EQ(Body(greetings[n]), std::vector<std::string>{"Greeting " + std::to_string(n + 1)});
  }
  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Body(reports[0]),
            (std::vector<std::string>{"Birthdays today:", "Bart Day", "Bart Day", "Bart Day", ""}));
  const OwnedRecord<StateRecord> state = bbs.State();
  // The counters count messages, not users: three greetings to one user give 3, and the one report
  // gives 1.
  EXPECT_EQ(state->counter(*CounterIndex("USERBDAYWEEK")), 3);
  EXPECT_EQ(state->counter(*CounterIndex("SYSBDAYWEEK")), 1);
  EXPECT_EQ(state->birthdayNameCount(), 1);
  // The name is only held during the scan and must be blank again in the saved state.
  EXPECT_EQ(state->birthdayUserName(), "");
}

TEST(BirthdayScan, UsersBeyondTheHighestRecordNumberTheStateRecordCarriesAreNotScanned) {
  DailyBbs bbs;
  BirthdayTemplates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    BirthdayConfig(c);
    c.slot(ConfigKind::kBirthday, 1, [](MessageConfig& m) {
      // The action leaves a mark in the users file: a greeted record ends up with level 77, while
      // the others keep the 10 they were written with.
      m.setSecLevelAction('C');
      m.setSecLevelValue(77);
    });
  });
  // The highest record the state record can name and the one behind it have a birthday today.
  constexpr int64_t kLast = kMaxUserRecordNo + 1;
  // Records count from 0, so kLast + 1 users end at record kLast. The birthdays fall on records
  // kMaxUserRecordNo and kMaxUserRecordNo + 1, and only the first of them may be greeted.
  WriteUsersFile(bbs.usersFile(), kLast + 1, [](int64_t i) {
    UserSpec user;
    user.name = "User " + std::to_string(i);
    if (i >= kLast - 1) user.birthDate = "12-24-70";
    return user;
  });
  bbs.SetUpOn("1996-12-23");
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));

  EXPECT_EQ(Recipients(bbs.Board(kUserBoard)),
            std::vector<std::string>{"User " + std::to_string(kMaxUserRecordNo)});
  // The action reached the greeted user's own record, and no other.
  const std::vector<uint8_t> users = ReadFileBytes(bbs.usersFile());
  auto security = [&](int64_t recordNo) {
    // The level is a 16-bit little-endian number at byte 450 of the record; 77 is stored as 4D 00.
    const size_t offset = static_cast<size_t>(recordNo) * kUserRecordSize + 450;
    return users[offset] | users[offset + 1] << 8;
  };
  EXPECT_EQ(security(kLast - 1), 77);
  EXPECT_EQ(security(kLast), 10);
  // Record 0 is checked too, so a record number that wrapped round to the start of the file would
  // show.
  EXPECT_EQ(security(0), 10);
}

void SubscriptionTemplates(const DailyBbs& bbs) {
  // Unlike the birthday report, this one names a single user, so each warned user brings a report
  // of their own.
  bbs.WriteTemplate("SUBSRPT.MSG", {"Expiring: %USERNAME%"});
  bbs.WriteTemplate("SUBS.MSG", {"Your subscription ends soon"});
}

// Slot 1 warns 7 days ahead with both parts; slot 2 warns 3 days ahead with the user part only.
void SubscriptionConfig(ConfigBuilder& c, bool reset) {
  c.sysopMessage(ConfigKind::kSubsExpiry, 1, "", "SUBSRPT.MSG")
      .userMessage(ConfigKind::kSubsExpiry, 1, "", "SUBS.MSG")
      .slot(ConfigKind::kSubsExpiry, 1,
            [reset](MessageConfig& m) {
              // For this kind of slot the count is the number of days ahead: 7 warns on 24
              // December about 31 December.
              m.setCount(7);
              // The month field serves as a switch here, not as a month: 1 resets the transfer
              // counters of the warned user, 0 leaves them.
              m.setPostMonth(reset ? 1 : 0);
            })
      .userMessage(ConfigKind::kSubsExpiry, 2, "", "SUBS.MSG")
      .slot(ConfigKind::kSubsExpiry, 2, [](MessageConfig& m) { m.setCount(3); });
}

// The date must lie exactly the configured days ahead. On 1996-12-24 slot 1 matches 12-31-96 but
// not 12-27-96, although that date is nearer. In 2005 a reading of "05" as 2005 would wrongly warn
// the second user.
TEST(SubscriptionScan, WarnsTheConfiguredDaysAheadWithTwoDigitYearsOfThe1900s) {
  struct Case {
    std::string date;
    std::vector<std::string> warned;
  };
  const std::vector<Case> cases = {
      {"1996-12-24", {"Ends This Year"}},
      // "05" is 1905: nobody's subscription ends on 31 December 2005.
      {"2005-12-24", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    DailyBbs bbs;
    SubscriptionTemplates(bbs);
    bbs.WriteConfig([](ConfigBuilder& b) { SubscriptionConfig(b, false); });
    bbs.WriteUsers({{.name = "Ends This Year", .subscriptionDate = "12-31-96"},
                    {.name = "Ends In Oh Five", .subscriptionDate = "12-31-05"},
                    {.name = "Never Ends", .subscriptionDate = "  -  -  "},
                    {.name = "No Date", .subscriptionDate = ""},
                    // Three days ahead, but slot 2 has no sysop part: nothing goes out.
                    {.name = "Three Days", .subscriptionDate = "12-27-96"}});
    bbs.SetUpOn(DayBefore(c.date));
    ASSERT_TRUE(ExitedWith(bbs.RunOn(c.date), 0));

    EXPECT_EQ(Recipients(bbs.Board(kUserBoard)), c.warned);
    const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
    // This has to be an ASSERT, as the loop below uses the index of a report to read c.warned.
    ASSERT_EQ(reports.size(), c.warned.size());
    for (size_t i = 0; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].subject, "Subscription Report #1");
      EXPECT_EQ(Body(reports[i]), std::vector<std::string>{"Expiring: " + c.warned[i]});
    }
    const std::vector<std::string> log = bbs.LogTexts();
    EXPECT_EQ(CountLog(log, "No Subscription messages to send today..."), c.warned.empty() ? 1 : 0);
    // The user name and message number are cleared by the end of the run, also when a warning went
    // out.
    EXPECT_EQ(bbs.State()->subsUserName(), "");
    EXPECT_EQ(bbs.State()->subsMsgNo(), 0);
  }
}

TEST(SubscriptionScan, ResetSwitchRestoresTheNewUserCreditsAndKeepsEveryOtherByte) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset on" : "reset off");
    DailyBbs bbs;
    SubscriptionTemplates(bbs);
    bbs.WriteConfig([reset](ConfigBuilder& b) { SubscriptionConfig(b, reset); });
    // The credits are 3 uploads and 100 K; the reset puts them in uploads and uploadsK and sets
    // both download counters to 0.
    bbs.WriteConfigRa([](ConfigRaBuilder& r) { r.newUserUploadCredit(3, 100); });
    const std::vector<UserSpec> users = {{.name = "Someone Else", .uploads = 9, .downloads = 9},
                                         {.name = "Ends This Year",
                                          .uploads = 5,
                                          .downloads = 6,
                                          .uploadsK = 7,
                                          .downloadsK = 8,
                                          .subscriptionDate = "12-31-96"}};
    bbs.WriteUsers(users);
    // Must be read before the run, since the expected file is built from these bytes.
    const std::vector<uint8_t> before = ReadFileBytes(bbs.usersFile());
    bbs.SetUpOn("1996-12-23");
    ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));
    // The warning goes out with the switch on or off, so a difference in the users file comes from
    // the switch alone.
    ASSERT_EQ(bbs.Board(kUserBoard).size(), 1u);

    std::vector<uint8_t> expected = before;
    if (reset) {
      const std::vector<uint8_t> changed = UserRecordBytes({.name = "Ends This Year",
                                                            .uploads = 3,
                                                            .downloads = 0,
                                                            .uploadsK = 100,
                                                            .downloadsK = 0,
                                                            .subscriptionDate = "12-31-96"},
                                                           1);
      // Only the second record is replaced. The first user, with 9 uploads and 9 downloads, was
      // not warned and must keep them.
      std::copy(changed.begin(), changed.end(), expected.begin() + kUserRecordSize);
    }
    // Comparing the whole file also catches a stray write to a field or record that the reset has
    // no business with.
    EXPECT_EQ(ReadFileBytes(bbs.usersFile()), expected);
    EXPECT_EQ(CountLog(bbs.LogTexts(), "Reseting Upload/Download counters"), reset ? 1 : 0);
  }
}

}  // namespace
}  // namespace kivo::test
