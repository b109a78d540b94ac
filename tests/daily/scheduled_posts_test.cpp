// End-to-end runs of the monthly, yearly and regular posts: their days, the regular interval
// from the first pass, "@all" in any spelling with conditions that pick some users or nobody,
// and a single addressee "All".
#include "engine/scheduled_posts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/daily/daily_bbs.h"

namespace kivo::test {
namespace {

using readers::HudsonMessage;

// BothParts refers to these two names, so every test that uses it needs this call before its first
// pass.
void Templates(const DailyBbs& bbs) {
  bbs.WriteTemplate("USER.MSG", {"Hello %USERNAME%"});
  bbs.WriteTemplate("SCANRPT.MSG", {"Sent to:", "%WHOTO%"});
}

// Both parts of slot n of `kind`, posting to `postTo`.
void BothParts(ConfigBuilder& c, ConfigKind kind, int n, const std::string& postTo,
               const std::function<void(MessageConfig&)>& edit) {
  c.sysopMessage(kind, n, "", "SCANRPT.MSG")
      .userMessage(kind, n, "", "USER.MSG")
      .slot(kind, n, [&](MessageConfig& m) {
        // The addressee is set before the caller's edit runs, so an edit can still replace it.
        m.setPostTo(postTo);
        edit(m);
      });
}

// Day 31 is matched exactly and not moved to the last day of a short month. The passes give one
// post on 31 December, none on 30 April and a second on 31 May.
TEST(MonthlyPosts, DayThirtyOneOnlyInLongMonthsToTheOneAddresseeAll) {
  DailyBbs bbs;
  Templates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    // Without the "@", "All" is a plain addressee: one message goes out under that name, and Ann
    // Able gets none of her own.
    BothParts(c, ConfigKind::kMonthly, 2, "All", [](MessageConfig& m) { m.setPostDay(31); });
  });
  bbs.WriteUsers({{.name = "Ann Able"}});
  bbs.SetUpOn("1996-12-30");

  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-31"), 0));
  std::vector<HudsonMessage> posts = bbs.Board(kUserBoard);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].to, "All");
  EXPECT_EQ(posts[0].subject, "Monthly Message");
  // With no user record behind the addressee, %USERNAME% is filled with the addressee itself.
  EXPECT_EQ(Body(posts[0]), std::vector<std::string>{"Hello All"});
  std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].subject, "Monthly Msg Report #2");
  // The report lists the one addressee.
  EXPECT_EQ(Body(reports[0]), (std::vector<std::string>{"Sent to:", "All", ""}));
  EXPECT_FALSE(std::filesystem::exists(bbs.work() / "SCAN.TMP"));
  // A single addressee leaves the same state behind as a full scan does: a count of 1 and no
  // SCAN.TMP.
  EXPECT_EQ(bbs.State()->whoToCount(), 1);

  ASSERT_TRUE(ExitedWith(bbs.RunOn("1997-04-30"), 0));
  EXPECT_EQ(bbs.Board(kUserBoard).size(), 1u);
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1997-05-31"), 0));
  EXPECT_EQ(bbs.Board(kUserBoard).size(), 2u);
  EXPECT_EQ(bbs.Board(kSysopBoard).size(), 2u);
}

TEST(YearlyPosts, PostOnTheirDayOfTheYearOnly) {
  DailyBbs bbs;
  Templates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    BothParts(c, ConfigKind::kYearly, 1, "All", [](MessageConfig& m) {
      m.setPostDay(25);
      m.setPostMonth(12);
    });
  });
  bbs.SetUpOn("1996-12-24");
  // Day and month must both match. 25 January and 25 November have only the day right, 24 December
  // only the month, so two of the five passes post.
  for (const char* date : {"1996-12-25", "1997-01-25", "1997-11-25", "1997-12-24", "1997-12-25"}) {
    ASSERT_TRUE(ExitedWith(bbs.RunOn(date), 0)) << date;
  }
  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].subject, "Yearly Msg Report #1");
  // The message dates show which two passes posted, which the count alone would not.
  EXPECT_EQ(reports[0].date, "12-25-96");
  EXPECT_EQ(reports[1].date, "12-25-97");
  EXPECT_EQ(bbs.Board(kUserBoard).size(), 2u);
}

TEST(RegularPosts, FirstPassThenEveryCountDaysAndACountOfZeroOnce) {
  DailyBbs bbs;
  Templates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    BothParts(c, ConfigKind::kRegular, 1, "All", [](MessageConfig& m) { m.setCount(7); });
    // A count of 0 makes the next due day the day of the last post itself, so once that day is
    // over the slot does not come up again.
    BothParts(c, ConfigKind::kRegular, 2, "Ann Able", [](MessageConfig& m) { m.setCount(0); });
    // A slot with both parts off is never due for good.
    c.slot(ConfigKind::kRegular, 3, [](MessageConfig& m) {
      // A count of 1 would be due at the first pass, but with no part to post the slot's last post
      // day must stay 0, as checked at the end.
      m.setCount(1);
      m.setPostTo("All");
    });
  });
  bbs.SetUpOn("1996-12-01");

  struct Pass {
    const char* date;
    std::vector<std::string> posted;  // the user messages of this pass
  };
  const std::vector<Pass> passes = {
      {"1996-12-02", {"All", "Ann Able"}},  // the first pass posts both
      {"1996-12-03", {}},
      {"1996-12-08", {}},
      {"1996-12-09", {"All"}},  // 7 days after the 2nd
      // No pass on the 16th, its due day: a later pass does not make it up.
      {"1996-12-17", {}},
      {"1996-12-23", {}},
      {"1996-12-24", {}},
  };
  // The base keeps the messages of earlier passes, so this marks where those of the current pass
  // begin.
  size_t seen = 0;
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.date);
    ASSERT_TRUE(ExitedWith(bbs.RunOn(pass.date), 0));
    const std::vector<std::string> all = Recipients(bbs.Board(kUserBoard));
    // Guards the iterator range below, which would be invalid if the base had shrunk.
    ASSERT_GE(all.size(), seen);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end()),
              pass.posted);
    seen = all.size();
  }
  const OwnedRecord<StateRecord> state = bbs.State();
  // 2450419 + 7 = 2450426. The next due day was 2450433, the 16th; with no pass on that day the
  // value stays, and the later passes do not match it.
  EXPECT_EQ(state->regularLastPost(1), 2450426);  // 9 December 1996
  EXPECT_EQ(state->regularLastPost(2), 2450419);  // 2 December 1996
  EXPECT_EQ(state->regularLastPost(3), 0);
  EXPECT_EQ(state->regularMsgNo(), 0);
}

// A slot is due when it has no last post (0) or when last post + count is exactly today; being
// overdue is not enough.
TEST(RegularPosts, DueRule) {
  struct Case {
    int32_t lastPost;
    int count;
    int32_t today;
    bool due;
  };
  // With 7 days and today 2450441, a last post on 2450434 lands on today, 2450435 lands a day late
  // and 2450430 gives 2450437, already past. The count of -3 gives 2450437 as well, and in the
  // last case today lies before the last post.
  const std::vector<Case> cases = {
      {0, 7, 2450441, true},        {2450434, 7, 2450441, true}, {2450435, 7, 2450441, false},
      {2450430, 7, 2450441, false}, {2450441, 0, 2450441, true}, {2450440, -3, 2450441, false},
      {2450441, 7, 2450400, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegularPostDue(c.lastPost, c.count, c.today), c.due)
        << c.lastPost << " + " << c.count << " on " << c.today;
  }
}

// Users for the conditions of the "@all" slot below: security 20..100, flag A1 on, women,
// group 5, aged 18 to 60 (or of unknown age).
std::vector<UserSpec> ConditionUsers() {
  // Each user who is turned down breaks one condition, so a condition that stops working adds a
  // name that tells which one. "Too Young" is 6 on the test's date. "Unknown Age" also has
  // security 100, which shows that the upper limit is included.
  return {
      {.name = "Fits All", .flags = {1, 0, 0, 0}, .security = 50, .group = 5, .sex = 2},
      {.name = "Low Security", .flags = {1, 0, 0, 0}, .security = 10, .group = 5, .sex = 2},
      {.name = "No Flag", .security = 50, .group = 5, .sex = 2},
      {.name = "A Man", .flags = {1, 0, 0, 0}, .security = 50, .group = 5, .sex = 1},
      {.name = "Other Group", .flags = {1, 0, 0, 0}, .security = 50, .group = 4, .sex = 2},
      {.name = "Too Young",
       .flags = {1, 0, 0, 0},
       .security = 50,
       .group = 5,
       .birthDate = "01-01-90",
       .sex = 2},
      {.name = "Unknown Age",
       .flags = {1, 0, 0, 0},
       .security = 100,
       .group = 5,
       .birthDate = "  -  -  ",
       .sex = 2},
  };
}

void ConditionsOf(MessageConfig& m) {
  m.setPostDay(24);
  m.setMinSecLevel(20);
  m.setMaxSecLevel(100);
  // Matches the users whose first flag byte is 1.
  m.setCondFlags('A', 1, 'X');
  m.setSexCond('F');
  m.setGroupCond(5);
  m.setMinAge(18);
  m.setMaxAge(60);
  // The scan's messages carry the slot's actions.
  m.setSecLevelAction('C');
  // 77 is the security level of none of the users, so a record the action has touched can be told
  // from the others.
  m.setSecLevelValue(77);
}

TEST(AllUsersScan, ConditionsPickTheRecipientsWhateverTheSpellingOfAtAll) {
  for (const char* spelling : {"@ALL", "@All", "@all"}) {
    SCOPED_TRACE(spelling);
    DailyBbs bbs;
    Templates(bbs);
    bbs.WriteConfig([&](ConfigBuilder& c) {
      BothParts(c, ConfigKind::kMonthly, 1, spelling, ConditionsOf);
      // This second edit of slot 1 adds to what BothParts has set, so the addressee and the
      // conditions stay in place.
      c.slot(ConfigKind::kMonthly, 1, [](MessageConfig& m) {
        m.setCoSysopFeature(true);
        m.setCoSysops(1, "Co One");
      });
    });
    bbs.WriteUsers(ConditionUsers());
    bbs.SetUpOn("1996-12-23");
    ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));

    const std::vector<std::string> picked = {"Fits All", "Unknown Age"};
    const std::vector<HudsonMessage> posts = bbs.Board(kUserBoard);
    EXPECT_EQ(Recipients(posts), picked);
    for (const HudsonMessage& m : posts) {
      // Each text must name its own recipient, so a name left over from the user before would
      // fail.
      EXPECT_EQ(Body(m), std::vector<std::string>{"Hello " + m.to});
    }
    // The sysop and the co-sysop each get the whole list.
    const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
    EXPECT_EQ(Recipients(reports), (std::vector<std::string>{kSysop, "Co One"}));
    for (const HudsonMessage& m : reports) {
      EXPECT_EQ(Body(m), (std::vector<std::string>{"Sent to:", "Fits All", "Unknown Age", ""}));
    }
    // The actions changed the recipients' records only.
    const std::vector<uint8_t> users = ReadFileBytes(bbs.usersFile());
    const std::vector<UserSpec> specs = ConditionUsers();
    for (size_t i = 0; i < specs.size(); ++i) {
      // Record i starts at i * kUserRecordSize and holds its security level at byte 450, low byte
      // first: 77 is stored as 77, 0.
      const size_t offset = i * kUserRecordSize + 450;
      const int security = users[offset] | users[offset + 1] << 8;
      const bool recipient = specs[i].name == "Fits All" || specs[i].name == "Unknown Age";
      // Reading all seven records also shows that those turned down kept their old level.
      EXPECT_EQ(security, recipient ? 77 : specs[i].security) << specs[i].name;
    }
    const OwnedRecord<StateRecord> state = bbs.State();
    EXPECT_FALSE(state->scanActionsWanted());
    EXPECT_EQ(state->whoToCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(bbs.work() / "SCAN.TMP"));
  }
}

TEST(AllUsersScan, ConditionsThatReachNobodyPostNoReport) {
  DailyBbs bbs;
  Templates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    BothParts(c, ConfigKind::kMonthly, 1, "@all", [](MessageConfig& m) {
      ConditionsOf(m);
      // The conditions before this one let two users through; language 9 is what turns those away
      // too.
      m.setLanguageCond(9);
    });
  });
  bbs.WriteUsers(ConditionUsers());
  bbs.SetUpOn("1996-12-23");
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));

  EXPECT_EQ(bbs.Base().messages.size(), 0u);
  const std::vector<std::string> log = bbs.LogTexts();
  // The empty result is logged once and the pass still goes on to its end.
  EXPECT_EQ(CountLog(log, "No Users meet conditions for message..."), 1);
  EXPECT_EQ(CountLog(log, "Daily procedures complete."), 1);
  // A fresh image of the same users serves as the expected file, so an action applied to anyone,
  // in any byte, would show.
  UsersBuilder untouched;
  for (const UserSpec& user : ConditionUsers()) untouched.Add(user);
  EXPECT_EQ(ReadFileBytes(bbs.usersFile()), untouched.Image());
}

TEST(AllUsersScan, ANameWithACarriageReturnStaysOneEntryOfTheList) {
  DailyBbs bbs;
  Templates(bbs);
  bbs.WriteConfig([](ConfigBuilder& c) {
    BothParts(c, ConfigKind::kMonthly, 1, "@all", [](MessageConfig& m) { m.setPostDay(24); });
  });
  bbs.WriteUsers({{.name = "Split\rName"}, {.name = "Last User"}});
  bbs.SetUpOn("1996-12-23");
  ASSERT_TRUE(ExitedWith(bbs.RunOn("1996-12-24"), 0));

  // Both users still get their message; only the way the name is written in the list is special.
  EXPECT_EQ(bbs.Board(kUserBoard).size(), 2u);
  const std::vector<HudsonMessage> reports = bbs.Board(kSysopBoard);
  ASSERT_EQ(reports.size(), 1u);
  // The carriage return is listed as a space. A name broken in two there would give five lines
  // instead of four.
  EXPECT_EQ(Body(reports[0]),
            (std::vector<std::string>{"Sent to:", "Split Name", "Last User", ""}));
}

}  // namespace
}  // namespace kivo::test
