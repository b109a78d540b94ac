// End-to-end scenarios of the counting triggers: times-on, keyword and Nth-call messages of
// the built engine, read back from the message base, KIVO.LOG and KIVO.DAT.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/events/event_bbs.h"

namespace kivo::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kSysop = EventBbs::kSysop;
const std::string kCaller = EventBbs::kCaller;

// What a slot posted, in order: its sysop report ('S') or user message ('U').
struct Post {
  ConfigKind kind;
  int slot;
  char part;
};

// A user message's subject carries no slot number, and a keyword one shares "Last call" with the
// Nth-call ones. The Times On report's subject names no slot either, so for these only the body
// line, which holds the template name, tells the slots apart.
std::string SubjectOf(const Post& p) {
  if (p.part == 'U') return p.kind == ConfigKind::kTimesOn ? "Times on" : "Last call";
  switch (p.kind) {
    case ConfigKind::kTimesOn:
      return "Times On Report";
    case ConfigKind::kKeyword:
      return "Keyword Report #" + std::to_string(p.slot);
    default:
      return "Nth Call Report #" + std::to_string(p.slot);
  }
}

// The messages the posts give in the Hudson base: reports on board 1, user messages on 2.
std::vector<PostedMessage> Expected(const std::vector<Post>& posts) {
  // Both boards draw on one message number sequence, so the list must be in posting order. For
  // FiftyCalls this gives 1 and 2 on H001, 3 on H002 and 4 on H001 again.
  std::vector<PostedMessage> messages;
  uint32_t number = 0;
  for (const Post& p : posts) {
    if (p.part == 'S') {
      // A report comes from "Kivo" and goes to the sysop; a user message comes from the sysop and
      // goes to the caller. Co-sysop copies are not modelled, so a test that has them must check
      // those messages itself.
      messages.push_back({"H001", ++number, "Kivo", kSysop, SubjectOf(p),
                          LocalText({SysopBody(p.kind, p.slot, kSysop)})});
    } else {
      messages.push_back(
          {"H002", ++number, kSysop, kCaller, SubjectOf(p), LocalText({UserBody(p.kind, p.slot)})});
    }
  }
  return messages;
}

// The call count is 32 bits wide because one case needs a number above 65535.
struct CallsCase {
  std::string name;
  int32_t calls;
  // The caller's session after his "on-line at" line.
  std::function<void(RaLogBuilder&)> session;
  std::vector<Post> posts;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const CallsCase& c, std::ostream* out) { *out << c.name; }

class CallCounts : public testing::TestWithParam<CallsCase> {};

// Times-on slots for 100 and 50 calls; Nth-call slots for every 50th, every 25th, a count of
// 0 (never) and every 100th call (user part only).
TEST_P(CallCounts, FireTheTimesOnAndNthCallSlotsTheNumberOfCallsMeets) {
  const CallsCase& c = GetParam();
  EventBbs bbs;
  // The caller is record 1. WriteUsers replaces the whole file, so the list is copied, changed and
  // written back to keep record 0 in place.
  std::vector<UserSpec> users = bbs.users();
  users[1].calls = c.calls;
  bbs.WriteUsers(users);
  // Makes the wanted parts of a slot active and then sets its count. The inner lambda captures the
  // count by value, so it doesn't depend on this call's locals.
  auto counted = [&](ConfigKind kind, int n, int16_t count, bool sysop, bool user) {
    if (sysop) bbs.SysopSlot(kind, n);
    if (user) bbs.UserSlot(kind, n);
    bbs.config().slot(kind, n, [count](MessageConfig& m) { m.setCount(count); });
  };
  // A times-on slot needs exactly its count, an Nth-call slot a multiple of it. 100 calls meet
  // times-on slot 1 but not slot 2, though 100 is twice 50, and they meet Nth-call slots 1, 2 and
  // 4. 50 calls meet times-on slot 2 and Nth-call slots 1 and 2.
  counted(ConfigKind::kTimesOn, 1, 100, true, true);
  counted(ConfigKind::kTimesOn, 2, 50, true, false);
  counted(ConfigKind::kNthCall, 1, 50, true, true);
  counted(ConfigKind::kNthCall, 2, 25, true, false);
  counted(ConfigKind::kNthCall, 3, 0, true, true);
  counted(ConfigKind::kNthCall, 4, 100, false, true);
  RaLogBuilder log = SessionOf(kCaller, 5);
  // The case adds its lines to the builder in memory, so this has to come before AppendSession
  // puts the session into RA.LOG.
  c.session(log);
  bbs.AppendSession(log);

  const KivoResult run = bbs.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // Compares the whole list, so a message too many, a missing one or a wrong order fails just as a
  // wrong text does.
  EXPECT_EQ(bbs.Posted(), Expected(c.posts));
  // The expected counters are tallied from the same posts. This works because the cases hold
  // times-on and Nth-call posts only: any other kind would be counted as Nth-call here.
  int sysTimesOn = 0, userTimesOn = 0, sysNth = 0, userNth = 0;
  for (const Post& p : c.posts) {
    int& counter = p.kind == ConfigKind::kTimesOn ? (p.part == 'S' ? sysTimesOn : userTimesOn)
                                                  : (p.part == 'S' ? sysNth : userNth);
    ++counter;
  }
  EXPECT_EQ(bbs.Counter("SYSTIMESONPOSTED"), sysTimesOn);
  EXPECT_EQ(bbs.Counter("USERTIMESONPOSTED"), userTimesOn);
  EXPECT_EQ(bbs.Counter("SYSNTHCALLPOSTED"), sysNth);
  EXPECT_EQ(bbs.Counter("USERNTHCALLPOSTED"), userNth);
  const OwnedRecord<StateRecord> state = bbs.State();
  EXPECT_EQ(state->timesOnMsgNo(), 0);
  EXPECT_EQ(state->nthCallMsgNo(), 0);
  // The state must hold the whole call count: 65636 has to come back as 65636 and not as 100.
  EXPECT_EQ(state->userCalls(), c.calls);
}

void LogsOffNormally(RaLogBuilder& log) { log.Info("Read message 12").Logoff(); }

// The last argument turns each case's name into part of the test name. GoogleTest accepts only
// letters, digits and underscores there and wants the names unique, so a new case needs a name of
// that form.
INSTANTIATE_TEST_SUITE_P(
    CountingTriggers, CallCounts,
    testing::Values(
        // A session without any event still runs the counting triggers.
        CallsCase{"HundredCalls",
                  100,
                  LogsOffNormally,
                  {{ConfigKind::kTimesOn, 1, 'S'},
                   {ConfigKind::kTimesOn, 1, 'U'},
                   {ConfigKind::kNthCall, 1, 'S'},
                   {ConfigKind::kNthCall, 1, 'U'},
                   {ConfigKind::kNthCall, 2, 'S'},
                   {ConfigKind::kNthCall, 4, 'U'}}},
        CallsCase{"FiftyCalls",
                  50,
                  LogsOffNormally,
                  {{ConfigKind::kTimesOn, 2, 'S'},
                   {ConfigKind::kNthCall, 1, 'S'},
                   {ConfigKind::kNthCall, 1, 'U'},
                   {ConfigKind::kNthCall, 2, 'S'}}},
        // The low 16 bits of 65636 are 100; the whole number is what counts.
        CallsCase{"SixtyFiveThousandSixHundredThirtySixCalls", 65636, LogsOffNormally, {}},
        // An upload, then a failed password and the carrier lost: an incomplete logon, which
        // stops the times-on messages only.
        CallsCase{
            "HundredCallsAfterAnIncompleteLogon",
            100,
            [](RaLogBuilder& log) {
              log.Upload("C:\\FILES\\UPLOAD\\EARLY.ZIP").IncorrectPassword("oops").LostCarrier();
            },
            {{ConfigKind::kNthCall, 1, 'S'},
             {ConfigKind::kNthCall, 1, 'U'},
             {ConfigKind::kNthCall, 2, 'S'},
             {ConfigKind::kNthCall, 4, 'U'}}}),
    [](const testing::TestParamInfo<CallsCase>& test) { return test.param.name; });

TEST(CountingTriggers, TimesOnAndNthCallStepsAreLoggedWithTheirTitles) {
  EventBbs bbs;
  std::vector<UserSpec> users = bbs.users();
  users[1].calls = 100;
  bbs.WriteUsers(users);
  // Slot 2 rather than slot 1 is used, so that the number in the log titles is seen to come from
  // the slot.
  bbs.SysopSlot(ConfigKind::kTimesOn, 2);
  bbs.UserSlot(ConfigKind::kTimesOn, 2);
  bbs.config().slot(ConfigKind::kTimesOn, 2, [](MessageConfig& m) {
    m.setCount(100);
    m.setCoSysopFeature(true);
    // Gives the times-on report a second addressee. Only the report is doubled; the user message
    // still goes out once.
    m.setCoSysops(2, "Cora Helper");
  });
  bbs.SysopSlot(ConfigKind::kNthCall, 3);
  // 100 is 5 times 20, so this slot fires in the same run, after the times-on messages.
  bbs.config().slot(ConfigKind::kNthCall, 3, [](MessageConfig& m) { m.setCount(20); });
  bbs.AppendSession(SessionOf(kCaller, 5).Logoff());

  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));

  // The posting line is repeated for each addressee of the report. The times-on titles end with
  // the slot's count, the Nth-call title doesn't.
  EXPECT_EQ(bbs.LogTexts(),
            (Lines{"> KIVO v1.31 Log created", "", "> John Smith was on-line",
                   "> User logged off correctly", "! Posting Sysop Times On Report #2 (#100 calls)",
                   "> Saving Sysop report message for Sam Sysop",
                   "! Posting Sysop Times On Report #2 (#100 calls)",
                   "> Saving Sysop report message for Cora Helper",
                   "! Posting Times On Message #2 (#100 calls)",
                   "> User message From: Sam Sysop saved", "! Posting Sysop Nth Call Report #3",
                   "> Saving Sysop report message for Sam Sysop", ""}));
  const std::vector<PostedMessage> posted = bbs.Posted();
  // Stops the test on a wrong size, since posted[1] below would otherwise read past the end of a
  // shorter list.
  ASSERT_EQ(posted.size(), 4u);
  // The co-sysop's copy is the second message, after the sysop's own. Its body must name her,
  // which shows that %SYSOPNAME% is expanded for each addressee and not once per slot.
  EXPECT_EQ(posted[1].to, "Cora Helper");
  EXPECT_EQ(posted[1].text, LocalText({SysopBody(ConfigKind::kTimesOn, 2, "Cora Helper")}));
}

TEST(CountingTriggers, KeywordsFireInSlotOrderWhenTheLastSessionHoldsThem) {
  EventBbs bbs;
  // The keyword is set even when both flags are false. Slot 7 relies on this: it has a text that
  // the session holds, but no part to post.
  auto keyword = [&](int n, const std::string& text, bool sysop, bool user) {
    if (sysop) bbs.SysopSlot(ConfigKind::kKeyword, n);
    if (user) bbs.UserSlot(ConfigKind::kKeyword, n);
    bbs.config().slot(ConfigKind::kKeyword, n, [text](MessageConfig& m) { m.setKeyword(text); });
  };
  keyword(1, "chat", false, true);
  keyword(2, "BULLETIN", true, true);  // only in the earlier session
  keyword(3, "", true, false);         // an empty keyword is never found
  keyword(4, "NEWFILES", true, false);
  keyword(5, "newfiles", true, false);       // the case counts
  keyword(6, "NEWFILES ", true, false);      // so does a trailing blank
  keyword(7, "Read message", false, false);  // found, but nothing is active
  // This session comes first in the log and belongs to another caller. If the search went beyond
  // the last session, slot 2 would fire both of its parts.
  bbs.AppendSession(SessionOf("Someone Else", 1).Info("Read BULLETIN 3").Logoff());
  // NEWFILES is logged before chat, yet slot 1 with "chat" must post first: the slots set the
  // order, not the log lines. "Listed NEWFILES" ends right after the word, so slot 6 with its
  // trailing blank finds nothing.
  bbs.AppendSession(SessionOf(kCaller, 5)
                        .Info("Read message 12")
                        .Info("Listed NEWFILES")
                        .Info("Paged sysop for chat")
                        .Logoff());

  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));

  EXPECT_EQ(bbs.Posted(),
            Expected({{ConfigKind::kKeyword, 1, 'U'}, {ConfigKind::kKeyword, 4, 'S'}}));
  // The "Found" line comes only for slots that post something. Slot 7's keyword is in the session,
  // but without an active part it leaves no line.
  EXPECT_EQ(bbs.LogTexts(),
            (Lines{"> KIVO v1.31 Log created", "", "> John Smith was on-line",
                   "> User logged off correctly", "> Found \"chat\" Keyword",
                   "! Posting Keyword message #1", "> User message From: Sam Sysop saved",
                   "> Found \"NEWFILES\" Keyword", "! Posting Sysop Keyword Report #4",
                   "> Saving Sysop report message for Sam Sysop", ""}));
  EXPECT_EQ(bbs.Counter("SYSKEYWORDPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("USERKEYWORDPOSTED"), 1);
  EXPECT_EQ(bbs.State()->keywordMsgNo(), 0);
}

}  // namespace
}  // namespace kivo::test
