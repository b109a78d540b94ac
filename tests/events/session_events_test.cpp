// End-to-end scenarios of the session events: the built engine runs after a caller in a
// generated installation, and the test reads back the messages in the bases, the changes to
// USERS.BBS, the lines of KIVO.LOG and the counters of KIVO.DAT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "tests/events/event_bbs.h"

namespace kivo::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kSysop = EventBbs::kSysop;
const std::string kCaller = EventBbs::kCaller;

// Builds the expected report. The recipient goes both into the message header and into the body
// text, so a co-sysop's copy differs from the sysop's in two places. The number is counted per
// message base: H001 and H002 share one sequence in these tests, while JLOCAL starts again at 1.
PostedMessage SysopReport(const std::string& area, uint32_t number, const std::string& subject,
                          ConfigKind kind, int n, const std::string& reportTo = kSysop) {
  return {area, number, "Kivo", reportTo, subject, LocalText({SysopBody(kind, n, reportTo)})};
}

// User messages run the other way from reports: the sysop is the sender and the caller the
// recipient.
PostedMessage UserMessage(const std::string& area, uint32_t number, const std::string& subject,
                          ConfigKind kind, int n) {
  return {area, number, kSysop, kCaller, subject, LocalText({UserBody(kind, n)})};
}

// The log lines of a sysop report and of a user message that were saved.
Lines SysopLines(const std::string& title, const std::string& reportTo = kSysop) {
  // Only the second line names the recipient, so the log of a co-sysop's copy repeats the first
  // line unchanged.
  return {"! Posting Sysop " + title, "> Saving Sysop report message for " + reportTo};
}
Lines UserLines(const std::string& title) {
  // The title here is the log's own, such as "Upload Message #3"; the subject of the posted
  // message is a different text, "Thanks for the Upload".
  return {"! Posting " + title, "> User message From: " + kSysop + " saved"};
}

// Flattens the parts into one list, so that a single comparison checks the text, the order and the
// absence of extra lines.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The log of a first run whose caller was John Smith: the header, the session's lines, the
// separator.
Lines FirstRunLog(const Lines& session) {
  // The header belongs only to the run that creates KIVO.LOG. A later run appends its "was
  // on-line" line straight after the previous separator, so its lines must be joined on without
  // this helper.
  return Join({{"> KIVO v1.31 Log created", "", "> John Smith was on-line"}, session, {""}});
}

// Pins down three levels of order at once: the kinds go welcome, carrier drop, upload; within a
// kind the slots go upwards; within a slot the sysop report goes before the user message.
TEST(SessionEvents, NewUserWhoUploadsAndDropsCarrierGetsWelcomeThenDropThenUploadSlotBySlot) {
  EventBbs bbs;
  bbs.SysopSlot(ConfigKind::kWelcome, 1);
  bbs.UserSlot(ConfigKind::kWelcome, 1);
  // This action hangs on the user message of welcome slot 1. The test expects it to leave the
  // caller with security level 20 and to log a line of its own.
  bbs.config().slot(ConfigKind::kWelcome, 1, [](MessageConfig& m) {
    m.setSecLevelAction('C');
    m.setSecLevelValue(20);
  });
  // Slot 2 has a report but no user message, so it must yield exactly one posting.
  bbs.SysopSlot(ConfigKind::kWelcome, 2);
  bbs.SysopSlot(ConfigKind::kCarrierDrop, 1);
  bbs.UserSlot(ConfigKind::kCarrierDrop, 1);
  // The three upload slots cover a user message alone, a report alone and both together. Slot 1's
  // user message is therefore expected before slot 2's report, which would fail if all reports
  // were posted first.
  bbs.UserSlot(ConfigKind::kUpload, 1);
  bbs.SysopSlot(ConfigKind::kUpload, 2);
  bbs.SysopSlot(ConfigKind::kUpload, 3);
  bbs.UserSlot(ConfigKind::kUpload, 3, EventBbs::kJamArea);
  // Two uploads in one session still trigger each upload slot once; the two file names appear
  // together in the log ahead of the first upload message.
  bbs.AppendSession(SessionOf(kCaller, 5)
                        .NewUser()
                        .Upload("C:\\FILES\\UPLOAD\\FIRST.ZIP")
                        .Upload("C:\\FILES\\UPLOAD\\SECOND.ZIP")
                        .LostCarrier());
  // Taken right before the run, so that the later comparison shows only what the run itself
  // changed.
  const std::vector<uint8_t> usersBefore = ReadFileBytes(bbs.UsersFile());

  const KivoResult run = bbs.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(bbs.Posted(),
            (std::vector<PostedMessage>{
                SysopReport("H001", 1, "New User Report #1", ConfigKind::kWelcome, 1),
                UserMessage("H002", 2, "Welcome to Event Test BBS", ConfigKind::kWelcome, 1),
                SysopReport("H001", 3, "New User Report #2", ConfigKind::kWelcome, 2),
                SysopReport("H001", 4, "Carrier Drop Report #1", ConfigKind::kCarrierDrop, 1),
                UserMessage("H002", 5, "Carrier Drop!", ConfigKind::kCarrierDrop, 1),
                UserMessage("H002", 6, "Thanks for the Upload", ConfigKind::kUpload, 1),
                SysopReport("H001", 7, "Upload Report #2", ConfigKind::kUpload, 2),
                SysopReport("H001", 8, "Upload Report #3", ConfigKind::kUpload, 3),
                UserMessage("JLOCAL", 1, "Thanks for the Upload", ConfigKind::kUpload, 3),
            }));

  // The user lines of welcome slot 1 are written out because the line about the security level
  // falls between "Posting" and "saved", where UserLines has no room for it.
  EXPECT_EQ(bbs.LogTexts(), FirstRunLog(Join({
                                {"> *NEW USER* You may wish to check their details?"},
                                SysopLines("New User Report #1"),
                                {"! Posting Welcome Message #1", "! Users Security level Altered",
                                 "> User message From: Sam Sysop saved"},
                                SysopLines("New User Report #2"),
                                {"! User DROPPED CARRIER in RemoteAccess"},
                                SysopLines("Carrier Drop Report #1"),
                                UserLines("Carrier Drop Message #1"),
                                {"> User Uploaded files:", "> FIRST.ZIP", "> SECOND.ZIP"},
                                UserLines("Upload Message #1"),
                                SysopLines("Upload Report #2"),
                                SysopLines("Upload Report #3"),
                                UserLines("Upload Message #3"),
                            })));

  // The welcome message's action raised the caller's security from 10 to 20; every other
  // byte of USERS.BBS is as it was.
  std::vector<uint8_t> usersExpected = usersBefore;
  // The caller's record is the second one, so one whole record is skipped, and the 16-bit security
  // level starts at byte 450 within it. If the record layout changes, this offset must change too;
  // the index is not checked against the size of the file.
  StoreU16(&usersExpected[kUserRecordSize + 450], 20);
  EXPECT_EQ(ReadFileBytes(bbs.UsersFile()), usersExpected);

  const OwnedRecord<StateRecord> state = bbs.State();
  // Each counter adds up over the slots of a kind: the reports of welcome slots 1 and 2 make 2,
  // while only slot 1 has a user message.
  EXPECT_EQ(bbs.Counter("SYSWELCPOSTED"), 2);
  EXPECT_EQ(bbs.Counter("USERWELCPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("SYSDROPPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("USERDROPPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("SYSUPLDPOSTED"), 2);
  // Slots 1 and 3 make 2: the message that went to the JAM area counts like the one in H002.
  EXPECT_EQ(bbs.Counter("USERUPLDPOSTED"), 2);
  // Both marks end as 'X' after a handled drop. DoorDrops expects the same even where nothing is
  // posted, so 'X' does not prove that a message went out.
  EXPECT_EQ(state->activeCheckState(), 'X');
  EXPECT_EQ(state->carrierHandledState(), 'X');
  EXPECT_EQ(state->doorName(), "RemoteAccess");
  // The state record keeps the level the action set, the same value as the one written to
  // USERS.BBS.
  EXPECT_EQ(state->lastSetSecurity(), 20);
  // The session's state bytes stay as the scanner set them, until the next session.
  EXPECT_EQ(state->newUserState(), 'N');
  EXPECT_EQ(state->carrierDropState(), 'C');
  EXPECT_EQ(state->uploadState(), 'U');
}

TEST(SessionEvents, CoSysopCopiesFollowTheSysopReportAndPrecedeTheUserMessage) {
  EventBbs bbs;
  bbs.SysopSlot(ConfigKind::kUpload, 3);
  bbs.UserSlot(ConfigKind::kUpload, 3);
  // The blank name stands between two real ones, which shows that it is skipped and does not end
  // the list: names 1 and 3 get messages 2 and 3.
  bbs.config().slot(ConfigKind::kUpload, 3, [](MessageConfig& m) {
    m.setCoSysopFeature(true);
    m.setCoSysops(1, "Cora Helper");
    m.setCoSysops(2, "   ");  // blanks name nobody
    m.setCoSysops(3, "Dan Deputy");
  });
  // Co-sysops named in a slot whose co-sysop feature is off get nothing.
  bbs.SysopSlot(ConfigKind::kUpload, 4);
  bbs.config().slot(ConfigKind::kUpload, 4,
                    [](MessageConfig& m) { m.setCoSysops(1, "Cora Helper"); });
  bbs.AppendSession(SessionOf(kCaller, 5).Upload("C:\\FILES\\UPLOAD\\NEWFILE.ZIP").Logoff());

  const KivoResult run = bbs.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // Every one of the four is slot 3's: its title, its templates.
  EXPECT_EQ(bbs.Posted(),
            (std::vector<PostedMessage>{
                SysopReport("H001", 1, "Upload Report #3", ConfigKind::kUpload, 3),
                SysopReport("H001", 2, "Upload Report #3", ConfigKind::kUpload, 3, "Cora Helper"),
                SysopReport("H001", 3, "Upload Report #3", ConfigKind::kUpload, 3, "Dan Deputy"),
                UserMessage("H002", 4, "Thanks for the Upload", ConfigKind::kUpload, 3),
                SysopReport("H001", 5, "Upload Report #4", ConfigKind::kUpload, 4),
            }));
  EXPECT_EQ(bbs.LogTexts(), FirstRunLog(Join({
                                {"> User Uploaded files:", "> NEWFILE.ZIP"},
                                SysopLines("Upload Report #3"),
                                SysopLines("Upload Report #3", "Cora Helper"),
                                SysopLines("Upload Report #3", "Dan Deputy"),
                                UserLines("Upload Message #3"),
                                SysopLines("Upload Report #4"),
                            })));
  // Copies count as sysop reports: slot 3 gives one report and two copies, slot 4 one report, 4 in
  // all.
  EXPECT_EQ(bbs.Counter("SYSUPLDPOSTED"), 4);
  EXPECT_EQ(bbs.Counter("USERUPLDPOSTED"), 1);
}

TEST(SessionEvents, ExcludedCallerGetsSysopReportsOnlyAndNoCountingTriggerAtAll) {
  EventBbs bbs;
  // The caller is "John Smith" elsewhere, so the match has to ignore case and trailing blanks, and
  // it has to look beyond the first name in the list.
  bbs.WriteExclude({"Other User", "JOHN SMITH  "});
  // Of the three welcome postings set up here, only slot 1's sysop report survives the exclusion;
  // both user messages are dropped.
  bbs.SysopSlot(ConfigKind::kWelcome, 1);
  bbs.UserSlot(ConfigKind::kWelcome, 1);
  bbs.UserSlot(ConfigKind::kWelcome, 2);
  // He has 7 calls: these would fire for anybody else.
  for (ConfigKind kind : {ConfigKind::kTimesOn, ConfigKind::kNthCall}) {
    bbs.SysopSlot(kind, 1);
    bbs.UserSlot(kind, 1);
    // The count equals the caller's number of calls, so a missing message can only be due to the
    // exclusion and not to a count that does not match.
    bbs.config().slot(kind, 1, [](MessageConfig& m) { m.setCount(7); });
  }
  bbs.SysopSlot(ConfigKind::kKeyword, 1);
  bbs.config().slot(ConfigKind::kKeyword, 1,
                    [](MessageConfig& m) { m.setKeyword("questionnaire"); });
  bbs.AppendSession(SessionOf(kCaller, 5).NewUser().Logoff());

  const KivoResult run = bbs.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(bbs.Posted(), (std::vector<PostedMessage>{SysopReport("H001", 1, "New User Report #1",
                                                                  ConfigKind::kWelcome, 1)}));
  // The exclusion is logged after the new-user line and before the report, which is still posted.
  EXPECT_EQ(bbs.LogTexts(), FirstRunLog(Join({{"> *NEW USER* You may wish to check their details?",
                                               "> User is Excluded!"},
                                              SysopLines("New User Report #1")})));
  EXPECT_EQ(bbs.Counter("USERWELCPOSTED"), 0);
  // Only the sysop counters of the counting kinds are read here; their user messages are ruled out
  // by the single-element list of postings above.
  EXPECT_EQ(bbs.Counter("SYSTIMESONPOSTED"), 0);
  EXPECT_EQ(bbs.Counter("SYSNTHCALLPOSTED"), 0);
  EXPECT_EQ(bbs.Counter("SYSKEYWORDPOSTED"), 0);
  EXPECT_EQ(bbs.State()->activeCheckState(), 'X');
}

// A carrier lost while the caller was in an external program.
struct DoorCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  std::string name;
  bool doorNamed;     // a door string names the program
  bool dropMessages;  // carrier-drop messages are active
  Lines sessionLog;   // KIVO.LOG between "was on-line" and the separator
  bool posted;        // the carrier-drop report and message were posted
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const DoorCase& c, std::ostream* out) { *out << c.name; }

class DoorDrops : public testing::TestWithParam<DoorCase> {};

TEST_P(DoorDrops, AreReportedAsTheDoorStringsAndTheActiveMessagesSay) {
  const DoorCase& c = GetParam();
  EventBbs bbs;
  // The session below starts LORD.BAT, so the entry "LORD" has to match although the program's
  // name is longer. In the other cases only TRADEWARS is left, which does not occur in that name.
  bbs.config()
      .doorFeature(true)
      .doorStrings(1, "TRADEWARS")
      .doorStrings(2, c.doorNamed ? "LORD" : "");
  if (c.dropMessages) {
    // The report gets a template of its own here, because the test needs a body that shows what
    // %DOORNAME% expands to.
    bbs.config().sysopMessage(ConfigKind::kCarrierDrop, 1, "H001", "DROP.MSG");
    bbs.UserSlot(ConfigKind::kCarrierDrop, 1);
    bbs.WriteTemplate("DROP.MSG", {"%USERNAME% dropped in %DOORNAME%"});
  }
  // The order of the calls matters: the exit to DOS has to come before the lost carrier to place
  // the drop inside the external program.
  bbs.AppendSession(SessionOf(kCaller, 5).ExitToDos("LORD.BAT").LostCarrier());

  const KivoResult run = bbs.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<PostedMessage> expected;
  if (c.posted) {
    // The drop in a door is posted as any drop, and doorName says RemoteAccess there too.
    expected = {{"H001", 1, "Kivo", kSysop, "Carrier Drop Report #1",
                 LocalText({"John Smith dropped in RemoteAccess"})},
                UserMessage("H002", 2, "Carrier Drop!", ConfigKind::kCarrierDrop, 1)};
  }
  EXPECT_EQ(bbs.Posted(), expected);
  EXPECT_EQ(bbs.LogTexts(), FirstRunLog(c.sessionLog));
  const OwnedRecord<StateRecord> state = bbs.State();
  // The state byte depends only on whether a door string names the program, not on whether drop
  // messages are active: 'C' is a recognised drop, 'D' an undecided one.
  EXPECT_EQ(state->carrierDropState(), c.doorNamed ? 'C' : 'D');
  EXPECT_EQ(state->carrierHandledState(), 'X');
  EXPECT_EQ(state->activeCheckState(), 'X');
  EXPECT_EQ(bbs.Counter("SYSDROPPOSTED"), c.posted ? 1 : 0);
}

// The cases cover all four combinations of the two flags. With neither a matching door string nor
// active messages the log stays silent; with a matching string the drop itself is logged even if
// nothing can be posted.
INSTANTIATE_TEST_SUITE_P(
    SessionEvents, DoorDrops,
    testing::Values(
        DoorCase{"NamedByADoorString", true, true,
                 Join({{"! User DROPPED CARRIER in External Program"},
                       SysopLines("Carrier Drop Report #1"),
                       UserLines("Carrier Drop Message #1")}),
                 true},
        DoorCase{"NamedByNoDoorString",
                 false,
                 true,
                 {"> Unable to determine if the user dropped carrier!",
                  "> Because they were in an external program.", "> No further action taken"},
                 false},
        DoorCase{"NamedByNoDoorStringWithDropMessagesInactive", false, false, {}, false},
        DoorCase{"NamedByADoorStringWithDropMessagesInactive",
                 true,
                 false,
                 {"! User DROPPED CARRIER in External Program",
                  "> Carrier Drop msgs INACTIVE, No further action taken"},
                 false}),
    [](const testing::TestParamInfo<DoorCase>& test) { return test.param.name; });

TEST(SessionEvents, WatchdogSessionGetsWatchdogMessagesOnlyThoughTheCarrierWasLost) {
  EventBbs bbs;
  bbs.config().sysopMessage(ConfigKind::kWatchdog, 1, "H001", "WDOG.MSG");
  // The report is in slot 1 and the user message in slot 2, so each slot posts only the side that
  // is set up in it.
  bbs.UserSlot(ConfigKind::kWatchdog, 2);
  bbs.WriteTemplate("WDOG.MSG", {"Passwords tried for %USERNAME%:", "%PASSWORD%"});
  // These two slots are bait: the carrier is lost and the count of 7 matches the caller's calls,
  // yet the watchdog event must keep both from posting.
  bbs.SysopSlot(ConfigKind::kCarrierDrop, 1);
  bbs.SysopSlot(ConfigKind::kTimesOn, 1);
  bbs.config().slot(ConfigKind::kTimesOn, 1, [](MessageConfig& m) { m.setCount(7); });
  // The first two passwords differ only in case and must both be listed, and the empty one has to
  // appear as "<Blank Entry>" and not vanish.
  bbs.AppendSession(SessionOf(kCaller, 5)
                        .IncorrectPassword("secret")
                        .IncorrectPassword("SECRET")
                        .IncorrectPassword("")
                        .MaximumPasswordAttempts()
                        .LostCarrier());

  const KivoResult run = bbs.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The passwords in the order they were tried, then the emptied list line.
  EXPECT_EQ(
      bbs.Posted(),
      (std::vector<PostedMessage>{
          {"H001", 1, "Kivo", kSysop, "WatchDog Report #1",
           LocalText({"Passwords tried for John Smith:", "secret", "SECRET", "<Blank Entry>", ""})},
          UserMessage("H002", 2, "Password!", ConfigKind::kWatchdog, 2),
      }));
  // There is no "DROPPED CARRIER" line here, so the drop is left out of the log as well as out of
  // the postings.
  EXPECT_EQ(bbs.LogTexts(), FirstRunLog(Join({{"! User Exceeded maximum Password attempts!!!"},
                                              SysopLines("WatchDog Report #1"),
                                              UserLines("WatchDog Message #2")})));
  EXPECT_EQ(bbs.Counter("SYSWDOGPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("USERWDOGPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("SYSDROPPOSTED"), 0);
  EXPECT_EQ(bbs.Counter("SYSTIMESONPOSTED"), 0);
}

// No slot is set up at all, so every kind is inactive. The two sessions are run separately because
// a watchdog session would hide the welcome, drop and upload events.
TEST(SessionEvents, InactiveKindsShowTheirTextsAndPostNothing) {
  EventBbs bbs;
  bbs.AppendSession(
      SessionOf(kCaller, 5).NewUser().Upload("C:\\FILES\\UPLOAD\\HIDDEN.ZIP").LostCarrier());
  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));
  // The file names are listed only when upload messages are active.
  const Lines first = {"> *NEW USER* You may wish to check their details?",
                       "> Welcome msgs INACTIVE, No further action taken",
                       "! User DROPPED CARRIER in RemoteAccess",
                       "> Carrier Drop msgs INACTIVE, No further action taken",
                       "> User Uploaded files:",
                       "> Upload msgs INACTIVE, No further action taken"};
  EXPECT_EQ(bbs.LogTexts(), FirstRunLog(first));

  bbs.AppendSession(SessionOf(kCaller, 10)
                        .IncorrectPassword("guess")
                        .IncorrectPassword("guess2")
                        .IncorrectPassword("guess3")
                        .MaximumPasswordAttempts()
                        .Logoff());
  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));
  EXPECT_EQ(bbs.LogTexts(),
            Join({FirstRunLog(first),
                  {"> John Smith was on-line", "! User Exceeded maximum Password attempts!!!",
                   "> Watchdog msgs INACTIVE, No further action taken", ""}}));
  // Checked once at the end, which covers both runs.
  EXPECT_EQ(bbs.Posted(), std::vector<PostedMessage>{});
}

TEST(SessionEvents, TheSameSessionSeenByASecondRunIsPostedOnce) {
  EventBbs bbs;
  bbs.SysopSlot(ConfigKind::kUpload, 1);
  bbs.UserSlot(ConfigKind::kUpload, 1);
  bbs.AppendSession(SessionOf(kCaller, 5).Upload("C:\\FILES\\UPLOAD\\ONCE.ZIP").Logoff());
  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));
  const std::vector<PostedMessage> posted = bbs.Posted();
  // Guards the comparison after the second run, which would prove nothing if both lists were
  // empty.
  ASSERT_EQ(posted.size(), 2u);
  // Whole-file snapshots: a repeated run may not even rewrite a state byte or add a separator to
  // the log.
  const std::vector<uint8_t> state = ReadFileBytes(bbs.work() / "KIVO.DAT");
  const std::string log = ReadFileText(bbs.work() / "KIVO.LOG");

  const KivoResult again = bbs.Run();
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(bbs.Posted(), posted);
  EXPECT_EQ(ReadFileBytes(bbs.work() / "KIVO.DAT"), state);
  EXPECT_EQ(ReadFileText(bbs.work() / "KIVO.LOG"), log);

  // The same caller calling again is a new session.
  bbs.AppendSession(SessionOf(kCaller, 30).Upload("C:\\FILES\\UPLOAD\\TWICE.ZIP").Logoff());
  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));
  // Two messages from each of the two sessions; the first session's are not posted again.
  EXPECT_EQ(bbs.Posted().size(), 4u);
  // The counters live in KIVO.DAT and carry on from run to run, so the second session raises this
  // one from 1 to 2.
  EXPECT_EQ(bbs.Counter("USERUPLDPOSTED"), 2);
}

}  // namespace
}  // namespace kivo::test
