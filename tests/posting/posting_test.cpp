// Posting end to end: KIVO.CFG, KIVO.DAT, USERS.BBS and the templates in a temporary
// installation, the messages read back from the Hudson and JAM bases.
#include "engine/posting/posting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "platform/shared_file.h"
#include "tests/posting/posting_fixture.h"

namespace kivo {
namespace {

using readers::HudsonMessage;
using readers::JamMessage;
using test::PostingBbs;

// The tear line that closes a local message's text. In echomail and netmail the origin line still
// follows it.
constexpr const char* kTear = "--- KIVO v1.31+";

// Ends each line, the last one included, with a bare CR, which is how the expected texts are
// compared: {"Body", ""} gives "Body\r\r".
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r";
  return text;
}

// The one message of Hudson board `board`.
HudsonMessage OnlyHudsonMessage(const PostingBbs& bbs, int board) {
  const readers::HudsonBase base = bbs.Hudson();
  // The consistency check covers the whole base, not just the board asked for.
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  std::vector<HudsonMessage> found;
  for (const HudsonMessage& m : base.messages) {
    if (m.board == board) found.push_back(m);
  }
  // A wrong count is recorded as a failure but does not stop the test, so the function still has
  // to return something: the first match, or a blank message when there is none.
  EXPECT_EQ(found.size(), 1u) << "messages on board " << board;
  return found.empty() ? HudsonMessage{} : found.front();
}

// The JAM counterpart of OnlyHudsonMessage. A JAM base is a single area, so there is no board to
// filter on and the base as a whole must hold exactly one message.
JamMessage OnlyJamMessage(const PostingBbs& bbs, const std::string& name) {
  const readers::JamBase base = bbs.Jam(name);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.messages.size(), 1u);
  return base.messages.empty() ? JamMessage{} : base.messages.front();
}

// Reads KIVO.DAT again at each call, so it shows what the last post saved. The name must be one
// that CounterIndex knows, because its result is dereferenced directly.
uint16_t Counter(const PostingBbs& bbs, std::string_view name) {
  return bbs.State()->counter(*CounterIndex(name));
}

// The MSGID serial of the fixture's moment: the sum of the date and time fields, then the
// low half of the clock's timer ticks.
std::string Serial(PostingBbs& bbs, bool upper) {
  // Uses the clock as it stands now, so a test that moves the clock has to take the serial of an
  // earlier post first.
  const LocalDateTime t = bbs.clock().Now();
  // For the fixture's moment this is 2025 + 3 + 1 + 13 + 45 + 10 + 0 = 2097, which prints as 0831.
  const unsigned sum =
      static_cast<unsigned>(t.year + t.month + t.day + t.hour + t.minute + t.second + t.hundredths);
  // Room for two groups of four hex digits and the terminating zero; the masks below keep each
  // group from growing past four. MSGID lines use the lower case form, attach directory names the
  // upper case one.
  char text[9];
  std::snprintf(text, sizeof text, upper ? "%04X%04X" : "%04x%04x", sum & 0xFFFF,
                bbs.clock().TimerTicks() & 0xFFFF);
  return text;
}

// Gives the same number to each of the message number fields, so that the table tests can use one
// slot for a whole table without knowing which field a kind takes its number from.
void SetAllMessageNumbers(PostingBbs& bbs, uint16_t n) {
  bbs.EditState([n](StateRecord& s) {
    s.setEventMsgNo(n);
    s.setTimesOnMsgNo(n);
    s.setKeywordMsgNo(n);
    s.setNthCallMsgNo(n);
    s.setMonthlyMsgNo(n);
    s.setYearlyMsgNo(n);
    s.setRegularMsgNo(n);
    s.setSubsMsgNo(n);
  });
}

// One row of the sysop report table. The kind posted and the kind it is configured under are
// separate fields because they do not map by name: kNewUser is set up as kWelcome, kBirthdayReport
// as kBirthday.
struct SysopCase {
  MessageKind kind;
  ConfigKind config;
  const char* subject;
  const char* posting;  // the log and result line
  const char* counter;
};

// Posts each report of the table once and checks the stored message, the log, the result row and
// the counter. Message number 3 differs from the fixture's 1, so a report taken from the wrong
// slot would not be found.
TEST(PostSysopReport, EveryKindWithItsTitleAndCounter) {
  // The log line is the subject after "Posting Sysop ", except for Times On, whose subject has no
  // number while its log line adds the message number and the call count. The birthday, daily and
  // weekly titles carry no number.
  const std::vector<SysopCase> cases = {
      {MessageKind::kCarrierDrop, ConfigKind::kCarrierDrop, "Carrier Drop Report #3",
       "Posting Sysop Carrier Drop Report #3", "SYSDROPPOSTED"},
      {MessageKind::kUpload, ConfigKind::kUpload, "Upload Report #3",
       "Posting Sysop Upload Report #3", "SYSUPLDPOSTED"},
      {MessageKind::kNewUser, ConfigKind::kWelcome, "New User Report #3",
       "Posting Sysop New User Report #3", "SYSWELCPOSTED"},
      {MessageKind::kWatchdog, ConfigKind::kWatchdog, "WatchDog Report #3",
       "Posting Sysop WatchDog Report #3", "SYSWDOGPOSTED"},
      {MessageKind::kBirthdayReport, ConfigKind::kBirthday, "Birthday Report",
       "Posting Sysop Birthday Report", "SYSBDAYPOSTED"},
      {MessageKind::kDailyReport, ConfigKind::kDailyReport, "Daily Activity Report",
       "Posting Sysop Daily Activity Report", "SYSDAILYPOSTED"},
      {MessageKind::kTimesOn, ConfigKind::kTimesOn, "Times On Report",
       "Posting Sysop Times On Report #3 (#150 calls)", "SYSTIMESONPOSTED"},
      {MessageKind::kKeyword, ConfigKind::kKeyword, "Keyword Report #3",
       "Posting Sysop Keyword Report #3", "SYSKEYWORDPOSTED"},
      {MessageKind::kWeeklyReport, ConfigKind::kWeeklyReport, "Weekly Activity Report",
       "Posting Sysop Weekly Activity Report", "SYSDAILYWEEK"},
      {MessageKind::kNthCall, ConfigKind::kNthCall, "Nth Call Report #3",
       "Posting Sysop Nth Call Report #3", "SYSNTHCALLPOSTED"},
      {MessageKind::kMonthly, ConfigKind::kMonthly, "Monthly Msg Report #3",
       "Posting Sysop Monthly Msg Report #3", "SYSMONTHLYPOSTED"},
      {MessageKind::kYearly, ConfigKind::kYearly, "Yearly Msg Report #3",
       "Posting Sysop Yearly Msg Report #3", "SYSYEARLYPOSTED"},
      {MessageKind::kRegular, ConfigKind::kRegular, "Regular Post Report #3",
       "Posting Sysop Regular Post Report #3", "SYSREGULARPOSTED"},
      {MessageKind::kSubsExpiry, ConfigKind::kSubsExpiry, "Subscription Report #3",
       "Posting Sysop Subscription Report #3", "SYSSUBSPOSTED"},
  };
  for (const SysopCase& c : cases) {
    SCOPED_TRACE(c.subject);
    // A new installation for each row: the exact log comparison and the single message on the
    // board hold only if nothing was posted before.
    PostingBbs bbs;
    SetAllMessageNumbers(bbs, 3);
    // Supplies the "#150 calls" of the Times On row; the fixture's own count is 7.
    bbs.EditState([](StateRecord& s) { s.setUserCalls(150); });
    // The daily and weekly reports are configured in a report record of their own, which has no
    // slot number.
    if (c.config == ConfigKind::kDailyReport || c.config == ConfigKind::kWeeklyReport) {
      bbs.config().report(c.config, "H005", "SYS.MSG");
    } else {
      // The birthday report is built from slot 1, whatever the message number.
      const int n = c.kind == MessageKind::kBirthdayReport ? 1 : 3;
      bbs.config().sysopMessage(c.config, n, "H005", "SYS.MSG");
    }
    bbs.WriteConfig();
    bbs.WriteTemplate("SYS.MSG", {"Report on %USERNAME%"});
    // Taken before the post, so that the check at the end measures the increase and not an
    // absolute value.
    const uint16_t before = Counter(bbs, c.counter);

    PostSysopReport(c.kind, "1", bbs.Screen());

    const HudsonMessage m = OnlyHudsonMessage(bbs, 5);
    EXPECT_EQ(m.subject, c.subject);
    EXPECT_EQ(m.to, "Sys Op");
    EXPECT_EQ(m.from, "Kivo");
    // The expanded template line, then an empty line, then the tear line: this tail is added to
    // the template's text by the posting code.
    EXPECT_EQ(m.text, Join({"Report on John Smith", "", kTear}));
    // Date and time come from the fake clock, 1 March 2025, 13:45:10, with the seconds dropped.
    EXPECT_EQ(m.date, "03-01-25");
    EXPECT_EQ(m.time, "13:45");
    EXPECT_TRUE(m.msgAttr & readers::kHudsonPrivate);
    EXPECT_TRUE(m.msgAttr & readers::kHudsonLocal);
    // Compares the complete log, so an extra line fails as well as a missing one. The attempt is
    // logged with "!", the saved message with ">".
    EXPECT_EQ(bbs.Log(), (std::vector<std::string>{std::string("! ") + c.posting,
                                                   "> Saving Sysop report message for Sys Op"}));
    EXPECT_EQ(bbs.ResultRow(), "Saving Sysop report message for Sys Op");
    EXPECT_EQ(Counter(bbs, c.counter), before + 1);
  }
}

// One row of the user message table. The recipient is a field of its own because it can be the
// caller, a name from the state record or a configured name; title is the first log line without
// its "! " marker.
struct UserCase {
  MessageKind kind;
  ConfigKind config;
  const char* postTo;  // scheduled kinds
  const char* subject;
  const char* to;
  const char* title;
  const char* counter;
};

// Posts each user message of the table from slot 3 with no subject or sender configured, so the
// defaults apply: the kind's own subject, with the system name in the welcome one, and the sysop
// as sender.
TEST(PostUserMessage, EveryKindWithItsDefaultsAndCounter) {
  const std::vector<UserCase> cases = {
      {MessageKind::kCarrierDrop, ConfigKind::kCarrierDrop, "", "Carrier Drop!", "John Smith",
       "Posting Carrier Drop Message #3", "USERDROPPOSTED"},
      {MessageKind::kUpload, ConfigKind::kUpload, "", "Thanks for the Upload", "John Smith",
       "Posting Upload Message #3", "USERUPLDPOSTED"},
      {MessageKind::kNewUser, ConfigKind::kWelcome, "", "Welcome to Test BBS", "John Smith",
       "Posting Welcome Message #3", "USERWELCPOSTED"},
      {MessageKind::kWatchdog, ConfigKind::kWatchdog, "", "Password!", "John Smith",
       "Posting WatchDog Message #3", "USERWDOGPOSTED"},
      {MessageKind::kBirthdayUser, ConfigKind::kBirthday, "", "Happy Birthday!", "Birthday Boy",
       "Posting Birthday Message #3 to Birthday Boy", "USERBDAYPOSTED"},
      {MessageKind::kTimesOn, ConfigKind::kTimesOn, "", "Times on", "John Smith",
       "Posting Times On Message #3 (#7 calls)", "USERTIMESONPOSTED"},
      {MessageKind::kKeyword, ConfigKind::kKeyword, "", "Last call", "John Smith",
       "Posting Keyword message #3", "USERKEYWORDPOSTED"},
      {MessageKind::kNthCall, ConfigKind::kNthCall, "", "Last call", "John Smith",
       "Posting Nth Call message #3", "USERNTHCALLPOSTED"},
      {MessageKind::kMonthly, ConfigKind::kMonthly, "@All", "Monthly Message", "John Smith",
       "Posting Monthly message #3 to John Smith", "USERMONTHLYPOSTED"},
      {MessageKind::kYearly, ConfigKind::kYearly, "NAMED USER", "Yearly Message", "Named User",
       "Posting Yearly message #3 to NAMED USER", "USERYEARLYPOSTED"},
      {MessageKind::kRegular, ConfigKind::kRegular, "@all", "Regular Post Message", "John Smith",
       "Posting Regular Post message #3 to John Smith", "USERREGULARPOSTED"},
      {MessageKind::kSubsExpiry, ConfigKind::kSubsExpiry, "", "Subscription Message", "Subs User",
       "Posting Subscription message #3 to Subs User", "USERSUBSPOSTED"},
  };
  for (const UserCase& c : cases) {
    SCOPED_TRACE(c.title);
    PostingBbs bbs;
    SetAllMessageNumbers(bbs, 3);
    // Birthday and subscription messages are addressed to these two names from the state record,
    // not to the caller John Smith.
    bbs.EditState([](StateRecord& s) {
      s.setBirthdayUserName("Birthday Boy");
      s.setSubsUserName("Subs User");
    });
    bbs.config()
        .userMessage(c.config, 3, "H006", "USER.MSG")
        .slot(c.config, 3, [&](MessageConfig& m) { m.setPostTo(c.postTo); });
    bbs.WriteConfig();
    bbs.WriteTemplate("USER.MSG", {"Hello %USERNAME%"});
    const uint16_t before = Counter(bbs, c.counter);

    PostUserMessage(c.kind, "1", bbs.Screen());

    const HudsonMessage m = OnlyHudsonMessage(bbs, 6);
    EXPECT_EQ(m.subject, c.subject);
    // The name in the message is put in mixed case: "NAMED USER" is stored as "Named User", while
    // the log line and the state record keep the capitals.
    EXPECT_EQ(m.to, c.to);
    EXPECT_EQ(m.from, "Sys Op");
    EXPECT_TRUE(m.msgAttr & readers::kHudsonPrivate);
    EXPECT_EQ(bbs.Log(), (std::vector<std::string>{std::string("! ") + c.title,
                                                   "> User message From: Sys Op saved"}));
    EXPECT_EQ(Counter(bbs, c.counter), before + 1);
    // A named user becomes the user of the message; "@all" keeps the one the scan chose.
    const bool named = std::string(c.postTo) == "NAMED USER";
    EXPECT_EQ(bbs.State()->userName(), named ? "NAMED USER" : "John Smith");
    // The text is expanded after the switch of user, so %USERNAME% gives the configured name,
    // still in capitals. The birthday and subscription rows switch nobody: their text names the
    // caller although the message goes to someone else.
    EXPECT_EQ(m.text, Join({named ? "Hello NAMED USER" : "Hello John Smith", "", kTear}));
  }
}

// Posts one echomail message to a JAM and to a Hudson area and compares the layouts. The body is
// the same in both; JAM holds MSGID and PID apart from the text, whereas Hudson has them as lines
// beginning with character 1 in front of it.
TEST(PostUserMessage, EchomailLayoutInBothFormats) {
  PostingBbs bbs;
  // A JAM base has to exist before the post, or the area is refused as in AreaThatCannotBeOpened.
  // The Hudson base is created by the first post to it.
  bbs.MakeJamBase("ECHO");
  // Both rounds reuse slot 1 with a different area, so the configuration has to be saved again
  // before each post. The clock stands still in between, which gives both messages the same
  // serial.
  for (const char* area : {"JC:\\JAM\\ECHO", "H007"}) {
    bbs.config().userMessage(ConfigKind::kUpload, 1, area, "ECHO.MSG");
    bbs.config().slot(ConfigKind::kUpload, 1, [](MessageConfig& m) {
      m.setUserMsgType('E');
      m.setUserOrigin("Test BBS, the best");
      m.setOriginAddress(MessageSide::kUser, {1, 2, 3, 4});
      m.setSubject("Thanks, %USERFIRST%");
    });
    bbs.WriteConfig();
    bbs.WriteTemplate("ECHO.MSG", {"Body line", "Second line"});
    PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
  }
  // The origin line follows the tear line and ends with the address in brackets: {1, 2, 3, 4} is
  // written 1:2/3.4.
  const std::string body =
      Join({"Body line", "Second line", "", kTear}) + " * Origin: Test BBS, the best (1:2/3.4)\r";

  const JamMessage j = OnlyJamMessage(bbs, "ECHO");
  EXPECT_EQ(j.msgId(), "1:2/3.4 " + Serial(bbs, false));
  EXPECT_EQ(j.pid(), "KIVO v1.31+");
  EXPECT_EQ(j.text, body);
  EXPECT_EQ(j.subject(), "Thanks, John");
  EXPECT_EQ(j.to(), "John Smith");
  EXPECT_TRUE(j.attributes & readers::kJamTypeEcho);
  EXPECT_TRUE(j.attributes & readers::kJamLocal);
  // Echomail is not marked private, unlike the local messages in the tables above.
  EXPECT_FALSE(j.attributes & readers::kJamPrivate);

  const HudsonMessage h = OnlyHudsonMessage(bbs, 7);
  EXPECT_EQ(h.text, "\x01MSGID: 1:2/3.4 " + Serial(bbs, false) + "\r\x01PID: KIVO v1.31+\r" + body);
  EXPECT_TRUE(h.msgAttr & readers::kHudsonUnmovedEchomail);
  EXPECT_FALSE(h.msgAttr & readers::kHudsonPrivate);
  // The base's echomail list holds the number of the waiting message. The Hudson base has just
  // this one, numbered from 0; the JAM post does not count here.
  EXPECT_EQ(bbs.Hudson().echomail, std::vector<uint16_t>{0});
}

// Shows how a local message differs from echomail in a JAM base: no MSGID, no PID and no origin
// line, so the tear line comes last.
TEST(PostSysopReport, LocalJamMessageEndsWithTheTearLine) {
  PostingBbs bbs;
  bbs.MakeJamBase("SYSOP");
  bbs.config().sysopMessage(ConfigKind::kWelcome, 1, "JC:\\JAM\\SYSOP", "NEW.MSG");
  bbs.WriteConfig();
  // The line "x" comes out as an empty line, which is why the expected text has two CRs in a row
  // after the name.
  bbs.WriteTemplate("NEW.MSG", {"New user %USERNAME%", "x", "End"});
  PostSysopReport(MessageKind::kNewUser, "1", bbs.Screen());
  const JamMessage j = OnlyJamMessage(bbs, "SYSOP");
  // The tear line ends the text; the JAM writer closes the open last line with CR LF.
  EXPECT_EQ(j.text, "New user John Smith\r\rEnd\r\r--- KIVO v1.31+\r\n");
  EXPECT_EQ(j.msgId(), "");
  EXPECT_EQ(j.pid(), "");
  EXPECT_EQ(j.subject(), "New User Report #1");
  EXPECT_EQ(j.from(), "Kivo");
  EXPECT_TRUE(j.attributes & readers::kJamTypeLocal);
  EXPECT_TRUE(j.attributes & readers::kJamPrivate);
}

// A report takes its message type, origin text and address from its report record instead of a
// message slot, and these must lead to the same echomail layout as a slot's.
TEST(PostSysopReport, EchomailDailyReportFromItsReportRecord) {
  PostingBbs bbs;
  bbs.MakeJamBase("REPORTS");
  bbs.config().report(ConfigKind::kDailyReport, "JC:\\JAM\\REPORTS", "DAY.MSG");
  bbs.config().edit([](KivoConfig& config) {
    ReportConfig r = config.report(ConfigKind::kDailyReport);
    r.setMsgType('E');
    r.setOrigin("Daily origin");
    r.setZone(2);
    r.setNet(250);
    r.setNode(1);
    // A point of 0 is left out of the written address, giving 2:250/1 and not 2:250/1.0.
    r.setPoint(0);
  });
  bbs.WriteConfig();
  bbs.WriteTemplate("DAY.MSG", {"%SYSDAILYPOSTED% daily reports today"});
  PostSysopReport(MessageKind::kDailyReport, "1", bbs.Screen());
  const JamMessage j = OnlyJamMessage(bbs, "REPORTS");
  EXPECT_EQ(j.msgId(), "2:250/1 " + Serial(bbs, false));
  // The report was counted before its text was made.
  EXPECT_EQ(j.text,
            Join({"1 daily reports today", "", kTear}) + " * Origin: Daily origin (2:250/1)\r");
  EXPECT_TRUE(j.attributes & readers::kJamTypeEcho);
}

// Posts one netmail message to a JAM and to a Hudson area. It has the MSGID, PID and origin line
// of echomail and in addition a destination address, and it is private.
TEST(PostUserMessage, NetmailRegularPostInBothFormats) {
  PostingBbs bbs;
  bbs.MakeJamBase("NET");
  for (const char* area : {"JC:\\JAM\\NET", "H008"}) {
    bbs.config().userMessage(ConfigKind::kRegular, 1, area, "NET.MSG");
    bbs.config().slot(ConfigKind::kRegular, 1, [](MessageConfig& m) {
      m.setUserMsgType('N');
      m.setUserOrigin("Net origin");
      m.setOriginAddress(MessageSide::kUser, {1, 2, 3, 0});
      m.setDestAddress({1, 5, 6, 0});
      // The configured name becomes the recipient, and also the user in the state record, as the
      // last check of this test shows.
      m.setPostTo("Fred Named");
    });
    bbs.WriteConfig();
    bbs.WriteTemplate("NET.MSG", {"Netmail body"});
    PostUserMessage(MessageKind::kRegular, "1", bbs.Screen());
  }
  const std::string body = Join({"Netmail body", "", kTear}) + " * Origin: Net origin (1:2/3)\r";

  const JamMessage j = OnlyJamMessage(bbs, "NET");
  // JAM gives both addresses back as text; the points are 0 and so do not appear.
  EXPECT_EQ(j.origAddress(), "1:2/3");
  EXPECT_EQ(j.destAddress(), "1:5/6");
  EXPECT_EQ(j.msgId(), "1:2/3 " + Serial(bbs, false));
  EXPECT_EQ(j.text, body);
  EXPECT_EQ(j.to(), "Fred Named");
  EXPECT_TRUE(j.attributes & readers::kJamTypeNet);
  EXPECT_TRUE(j.attributes & readers::kJamPrivate);

  const HudsonMessage h = OnlyHudsonMessage(bbs, 8);
  EXPECT_EQ(h.text, "\x01MSGID: 1:2/3 " + Serial(bbs, false) + "\r\x01PID: KIVO v1.31+\r" + body);
  // Hudson has separate header fields for the same addresses: 1:2/3 is zone 1, net 2, node 3, and
  // 1:5/6 is zone 1, net 5, node 6.
  EXPECT_EQ(h.origZone, 1);
  EXPECT_EQ(h.origNet, 2);
  EXPECT_EQ(h.origNode, 3);
  EXPECT_EQ(h.destZone, 1);
  EXPECT_EQ(h.destNet, 5);
  EXPECT_EQ(h.destNode, 6);
  EXPECT_TRUE(h.msgAttr & readers::kHudsonNetmail);
  EXPECT_TRUE(h.msgAttr & readers::kHudsonUnmovedNetmail);
  // As with echomail, the waiting message is listed by its number, 0 for the first one in the
  // base.
  EXPECT_EQ(bbs.Hudson().netmail, std::vector<uint16_t>{0});
  EXPECT_EQ(bbs.State()->userName(), "Fred Named");
}

// An upload message set to netmail is posted as a plain local message: no control lines, no origin
// line, no netmail attribute. The type 'N' takes effect for a scheduled kind such as kRegular in
// the test above.
TEST(PostUserMessage, NetmailOnlyForScheduledKinds) {
  PostingBbs bbs;
  bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "U.MSG");
  bbs.config().slot(ConfigKind::kUpload, 1, [](MessageConfig& m) {
    m.setUserMsgType('N');
    m.setDestAddress({1, 5, 6, 0});
  });
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
  const HudsonMessage h = OnlyHudsonMessage(bbs, 6);
  EXPECT_EQ(h.text, Join({"Body", "", kTear}));
  EXPECT_FALSE(h.msgAttr & readers::kHudsonNetmail);
}

// Covers where subject and sender come from: the slot, the template's own lines, or the default
// when the slot gives nothing.
TEST(PostUserMessage, ConfiguredSubjectsAndSenders) {
  struct Case {
    const char* name;
    ConfigKind config;
    MessageKind kind;
    const char* subject;
    // 0 stands for the sysop, 2 for the second co-sysop name set in the loop below.
    uint8_t postFrom;
    std::vector<std::string> lines;
    const char* wantSubject;
    const char* wantFrom;
    // The log shows the sender as configured, while the message has it in mixed case: "JANE
    // CO-SYSOP" is stored as "Jane Co-Sysop", with a capital after the hyphen too.
    const char* logFrom;
  };
  // A subject that is empty, or that is empty once expanded like %DOORNAME% here, gives way to the
  // kind's default. In the last row the template's %FROM% and %SUBJECT% lines win over the slot,
  // whose subject is "Set".
  const std::vector<Case> cases = {
      {"expanded subject",
       ConfigKind::kUpload,
       MessageKind::kUpload,
       "Hi %USERFIRST%",
       0,
       {"Body"},
       "Hi John",
       "Sys Op",
       "Sys Op"},
      {"subject that expands to nothing",
       ConfigKind::kCarrierDrop,
       MessageKind::kCarrierDrop,
       "%DOORNAME%",
       0,
       {"Body"},
       "Carrier Drop!",
       "Sys Op",
       "Sys Op"},
      {"empty welcome subject",
       ConfigKind::kWelcome,
       MessageKind::kNewUser,
       "",
       0,
       {"Body"},
       "Welcome to Test BBS",
       "Sys Op",
       "Sys Op"},
      {"second co-sysop as sender",
       ConfigKind::kUpload,
       MessageKind::kUpload,
       "",
       2,
       {"Body"},
       "Thanks for the Upload",
       "Jane Co-Sysop",
       "JANE CO-SYSOP"},
      {"sender and subject from the template",
       ConfigKind::kUpload,
       MessageKind::kUpload,
       "Set",
       0,
       {"%FROM%OTHER NAME", "%SUBJECT%From the template", "Body"},
       "From the template",
       "Other Name",
       "OTHER NAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostingBbs bbs;
    bbs.config().userMessage(c.config, 1, "H006", "U.MSG");
    bbs.config().slot(c.config, 1, [&](MessageConfig& m) {
      m.setSubject(c.subject);
      m.setPostFrom(c.postFrom);
      // Both co-sysop names are set in each row, so the rows with postFrom 0 also show that the
      // mere presence of these names does not change the sender.
      m.setCoSysops(1, "FIRST CO");
      m.setCoSysops(2, "JANE CO-SYSOP");
    });
    bbs.WriteConfig();
    bbs.WriteTemplate("U.MSG", c.lines);
    PostUserMessage(c.kind, "1", bbs.Screen());
    const HudsonMessage h = OnlyHudsonMessage(bbs, 6);
    EXPECT_EQ(h.subject, c.wantSubject);
    EXPECT_EQ(h.from, c.wantFrom);
    // The same text is expected in each row: the %FROM% and %SUBJECT% lines are used up and leave
    // nothing behind in the body.
    EXPECT_EQ(h.text, Join({"Body", "", kTear}));
    EXPECT_EQ(bbs.Log().back(), std::string("> User message From: ") + c.logFrom + " saved");
  }
}

// Names are put into the text in one pass and not expanded again. A caller called "Bob %TO%"
// therefore appears literally and cannot redirect the report.
TEST(PostSysopReport, CoSysopCopyAndCallerWhoNamesHimselfAMetastring) {
  PostingBbs bbs;
  bbs.EditState([](StateRecord& s) {
    // Sets the recipient and also what %SYSOPFIRST% gives: "Jane" from this name, not "Sys" from
    // the configured sysop.
    s.setReportTo("Jane Cosysop");
    s.setUserName("Bob %TO%");
    // The handle stands alone on its template line, just where a %SUBJECT% line written in the
    // template would set the subject. The report must still keep its own subject.
    s.setUserHandle("%SUBJECT%x");
  });
  bbs.config().sysopMessage(ConfigKind::kWelcome, 1, "H005", "NEW.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("NEW.MSG", {"Hi %SYSOPFIRST%: new caller %USERNAME%", "%HANDLE%"});
  PostSysopReport(MessageKind::kNewUser, "1", bbs.Screen());
  const HudsonMessage h = OnlyHudsonMessage(bbs, 5);
  EXPECT_EQ(h.to, "Jane Cosysop");
  EXPECT_EQ(h.subject, "New User Report #1");
  EXPECT_EQ(h.text, Join({"Hi Jane: new caller Bob %TO%", "%SUBJECT%x", "", kTear}));
}

// An empty area and board 000 both count as not configured, so both reports end up on board 1 of
// the default area.
TEST(PostSysopReport, AreaFallsBackToTheDefault) {
  PostingBbs bbs;  // default sysop area H001
  bbs.config().sysopMessage(ConfigKind::kUpload, 1, "", "U.MSG");
  bbs.config().sysopMessage(ConfigKind::kUpload, 2, "H000", "U.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  // Moves on to slot 2, the one with board 000; the state record, not an argument, selects the
  // slot.
  bbs.EditState([](StateRecord& s) { s.setEventMsgNo(2); });
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  const readers::HudsonBase base = bbs.Hudson();
  // Must be fatal, because the lines below index both messages.
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_EQ(base.messages[0].board, 1);
  EXPECT_EQ(base.messages[1].board, 1);
  EXPECT_EQ(base.messages[1].subject, "Upload Report #2");
}

// A Hudson board gets the message base directory appended, while a JAM area already holds its own
// path and is returned as it stands. The area letter is accepted in either case.
TEST(ResolveAreaId, FieldDefaultAndFormats) {
  const std::string mb = "C:\\RA\\MSGBASE\\";
  EXPECT_EQ(ResolveAreaId("H005", "H001", mb), "H005C:\\RA\\MSGBASE\\");
  EXPECT_EQ(ResolveAreaId("", "H001", mb), "H001C:\\RA\\MSGBASE\\");
  EXPECT_EQ(ResolveAreaId("h000", "H001", mb), "H001C:\\RA\\MSGBASE\\");
  EXPECT_EQ(ResolveAreaId("JC:\\JAM\\GENERAL", "H001", mb), "JC:\\JAM\\GENERAL");
  EXPECT_EQ(ResolveAreaId("", "jD:\\MAIL\\NET", mb), "jD:\\MAIL\\NET");
  // With no usable field and no usable default the result is empty; a default of board 000 is no
  // more usable than an empty one.
  EXPECT_EQ(ResolveAreaId("", "", mb), "");
  EXPECT_EQ(ResolveAreaId("", "H000", mb), "");
  // The result is cut to 128 characters: "H001" and 200 more would make 204.
  EXPECT_EQ(ResolveAreaId("H001", "", std::string(200, 'd')).size(), 128u);
}

// For a local message the attached file is copied into a new directory below the attach path, and
// the subject changes from the file's path to that directory.
TEST(PostUserMessage, FileAttachCopiesIntoANewAttachDirectory) {
  PostingBbs bbs;
  test::WriteFileText(bbs.root() / "UPLOADS" / "REPORT.TXT", std::string(5000, 'r'));
  bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "U.MSG");
  bbs.config().slot(ConfigKind::kUpload, 1, [](MessageConfig& m) {
    m.setFileAttach(true);
    // With file attach on, the subject field names the source file.
    m.setSubject("C:\\UPLOADS\\REPORT.TXT");
  });
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Your file"});
  PostUserMessage(MessageKind::kUpload, "2", bbs.Screen());

  // The directory is named after the upper case serial, with the second argument of the post as
  // extension: 0831, four digits from the timer ticks, then ".2". It is worked out here, before
  // the clock is moved below.
  const std::string directory = Serial(bbs, true) + ".2";
  const HudsonMessage h = OnlyHudsonMessage(bbs, 6);
  EXPECT_EQ(h.subject, "C:\\ATTACH\\" + directory);
  EXPECT_TRUE(h.netAttr & readers::kHudsonFileAttach);
  EXPECT_EQ(test::ReadFileText(bbs.root() / "ATTACH" / directory / "REPORT.TXT"),
            std::string(5000, 'r'));
  EXPECT_EQ(bbs.Log(), (std::vector<std::string>{"! Posting Upload Message #1",
                                                 "! File copied to Attach Directory",
                                                 "> User message From: Sys Op saved"}));

  // The next message starts without the attach flag.
  bbs.config().slot(ConfigKind::kUpload, 1, [](MessageConfig& m) { m.setFileAttach(false); });
  bbs.WriteConfig();
  // Ten seconds later the date and time fields add up to 2107 instead of 2097, so this post has a
  // different serial from the first.
  bbs.clock().Set([] {
    LocalDateTime t = test::PostingMoment();
    t.second = 20;
    return t;
  }());
  PostUserMessage(MessageKind::kUpload, "2", bbs.Screen());
  const readers::HudsonBase base = bbs.Hudson();
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_FALSE(base.messages[1].netAttr & readers::kHudsonFileAttach);
}

// When the attachment fails the message is still posted, without the attach flag, and the log
// tells why. The two failures leave different subjects.
TEST(PostUserMessage, FileAttachProblemsPostWithoutTheFlag) {
  struct Case {
    const char* name;
    const char* attachPath;
    const char* source;
    std::vector<std::string> log;
    // If true, the expected subject is the new attach directory, which depends on the row's clock
    // and so is worked out in the loop; the subject field below is then ignored.
    bool subjectIsDirectory;
    const char* subject;
  };
  // Without an attach path the subject is replaced by an error text. With a missing source the
  // directory name is already in the subject when the copy fails, and it stays there.
  const std::vector<Case> cases = {
      {"no attach path",
       "",
       "C:\\UPLOADS\\REPORT.TXT",
       {"! Posting Upload Message #1", "! File Attach path NOT defined in RAConfig!",
        "! File NOT attached to message! Please correct this error!",
        "> User message From: Sys Op saved"},
       false,
       "File Attach path NOT defined!"},
      {"missing source",
       "C:\\ATTACH\\",
       "C:\\UPLOADS\\NONE.TXT",
       {"! Posting Upload Message #1",
        "! Cannot open Source file for File Attach Msg! (C:\\UPLOADS\\NONE.TXT: not found)",
        "> User message From: Sys Op saved"},
       true,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostingBbs bbs;
    test::WriteFileText(bbs.root() / "UPLOADS" / "REPORT.TXT", "data");
    // The attach path is read from the state record, not from the configuration.
    bbs.EditState([&](StateRecord& s) { s.setFileAttachPath(c.attachPath); });
    bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "U.MSG");
    bbs.config().slot(ConfigKind::kUpload, 1, [&](MessageConfig& m) {
      m.setFileAttach(true);
      m.setSubject(c.source);
    });
    bbs.WriteConfig();
    bbs.WriteTemplate("U.MSG", {"Your file"});
    PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
    const HudsonMessage h = OnlyHudsonMessage(bbs, 6);
    EXPECT_EQ(h.subject, c.subjectIsDirectory ? "C:\\ATTACH\\" + Serial(bbs, true) + ".1"
                                              : std::string(c.subject));
    EXPECT_FALSE(h.netAttr & readers::kHudsonFileAttach);
    EXPECT_EQ(bbs.Log(), c.log);
  }
}

// Netmail does not copy the file: the subject keeps the full path and the attach flag is set.
TEST(PostUserMessage, NetmailAttachNamesTheFileAsItStands) {
  PostingBbs bbs;
  bbs.MakeJamBase("NET");
  bbs.EditState([](StateRecord& s) { s.setScanActionsWanted(true); });
  bbs.config().userMessage(ConfigKind::kMonthly, 1, "JC:\\JAM\\NET", "N.MSG");
  bbs.config().slot(ConfigKind::kMonthly, 1, [](MessageConfig& m) {
    m.setUserMsgType('N');
    m.setFileAttach(true);
    // The fixture makes no C:\FILES directory, so the flag is set here without the file being
    // present.
    m.setSubject("C:\\FILES\\NODELIST.ZIP");
    m.setPostTo("@ALL");
    m.setDestAddress({1, 5, 6, 0});
  });
  bbs.WriteConfig();
  bbs.WriteTemplate("N.MSG", {"Attached"});
  PostUserMessage(MessageKind::kMonthly, "1", bbs.Screen());
  const JamMessage j = OnlyJamMessage(bbs, "NET");
  EXPECT_EQ(j.subject(), "C:\\FILES\\NODELIST.ZIP");
  EXPECT_TRUE(j.attributes & readers::kJamFileAttach);
}

// A missing template stops the post after its title is logged and its counter raised, but before
// the message base is touched.
TEST(PostMessage, MissingTemplateIsCountedButNotPosted) {
  PostingBbs bbs;
  bbs.config().sysopMessage(ConfigKind::kUpload, 1, "H005", "NONE.MSG");
  bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "NONE.MSG");
  bbs.WriteConfig();
  const PostingTally sysop = PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  // Without its directory the template is not found either; the reason says which is missing.
  bbs.config().templateDir("C:\\NOTPL\\");
  bbs.WriteConfig();
  const PostingTally user = PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
  EXPECT_EQ(bbs.Log(),
            (std::vector<std::string>{
                "! Posting Sysop Upload Report #1",
                "! Msg template file does NOT exist! (C:\\TPL\\NONE.MSG: not found)",
                "! Posting Upload Message #1",
                "! Msg template file does NOT exist! (C:\\NOTPL\\NONE.MSG: directory not found)"}));
  // posts counts attempts, so the failed one appears in both numbers.
  EXPECT_EQ(sysop.posts, 1);
  EXPECT_EQ(sysop.failedPosts, 1);
  EXPECT_EQ(user.failedPosts, 1);
  // No header file means that the Hudson base was not even created.
  EXPECT_FALSE(std::filesystem::exists(bbs.root() / "MSGBASE" / "MSGHDR.BBS"));
  EXPECT_EQ(Counter(bbs, "SYSUPLDPOSTED"), 1);
  EXPECT_EQ(Counter(bbs, "USERUPLDPOSTED"), 1);
}

// Tries an area letter that is neither H nor J, and a JAM base that was not made. Both must end in
// the same error block, differing only in the area and the reason.
TEST(PostMessage, AreaThatCannotBeOpened) {
  // The fixed lines logged for a sysop message that could not be saved; the reason follows them as
  // a separate line.
  const std::vector<std::string> errors = {
      "! Error saving Sysop message!", "! Either there is an error in your setup, the message",
      "! template doesn't exist, OR the msgbase is locked by", "! another process!"};
  for (const char* area : {"Q001", "JC:\\JAM\\NONE"}) {
    SCOPED_TRACE(area);
    PostingBbs bbs;
    bbs.config().sysopMessage(ConfigKind::kUpload, 1, area, "U.MSG");
    bbs.WriteConfig();
    bbs.WriteTemplate("U.MSG", {"Body"});
    const PostingTally tally = PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
    // The area as the log shows it. "Q001" gets the message base directory appended just as a
    // Hudson board would, while the JAM area stays as configured.
    const std::string id = area[0] == 'Q' ? std::string("Q001C:\\MSGBASE\\") : area;
    const std::string reason = area[0] == 'Q' ? std::string("not a Hudson (H) or JAM (J) area")
                                              : std::string("JAM base C:\\JAM\\NONE: not found");
    // The expected order: the title, the area that failed to open with its reason, the fixed
    // block, then the reason once more.
    std::vector<std::string> want = {"! Posting Sysop Upload Report #1",
                                     "! Unable to open Msg base : " + id + " (" + reason + ")"};
    want.insert(want.end(), errors.begin(), errors.end());
    want.push_back("! Reason: " + reason);
    EXPECT_EQ(bbs.Log(), want);
    EXPECT_EQ(tally.failedPosts, 1);
    // The result row keeps the first line of the block, without its "! " marker, and not the lines
    // logged after it.
    EXPECT_EQ(bbs.ResultRow(), "Error saving Sysop message!");
    EXPECT_EQ(Counter(bbs, "SYSUPLDPOSTED"), 1);
  }
}

// A base that exists but is locked fails at saving, not at opening, so the log has the error block
// without the "Unable to open" line.
TEST(PostMessage, LockedBaseRefusesTheMessage) {
  PostingBbs bbs;
  bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "U.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());  // creates the base
  // This second handle plays the part of another program that holds the base.
  SharedFile info;
  ASSERT_TRUE(SharedFile::Open("C:\\MSGBASE\\MSGINFO.BBS", ShareMode::kReadWrite, info).ok());
  ASSERT_TRUE(info.Lock(406, 2).ok());
  // Posts while the lock is held. The handle is closed right after it, before the log and the base
  // are read.
  PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
  (void)info.Close();
  const std::vector<std::string> log = bbs.Log();
  // Two lines from the first post and six from the refused one. The check must be fatal because
  // the next line skips the first two.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()),
            (std::vector<std::string>{
                "! Posting Upload Message #1", "! Error saving User message!",
                "! Either there is an error in your setup, the message",
                "! template doesn't exist, OR the msgbase is locked by", "! another process!",
                "! Reason: Hudson board 6 in C:\\MSGBASE\\: locked by another program"}));
  EXPECT_EQ(bbs.Hudson().messages.size(), 1u);
  // The refused post is counted too, although the base still holds only the first message.
  EXPECT_EQ(Counter(bbs, "USERUPLDPOSTED"), 2);
}

// One slot serves both the sysop report and the user message, but its age limit applies to the
// user message alone.
TEST(PostUserMessage, ConditionsRefuseTheUserNotTheSysopOnAge) {
  PostingBbs bbs;  // the caller is 64
  bbs.config().sysopMessage(ConfigKind::kUpload, 1, "H005", "U.MSG");
  bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "U.MSG");
  // Born 12-25-60, the caller has not had this year's birthday on 1 March 2025: 2025 - 1960 - 1 =
  // 64, above the limit of 30.
  bbs.config().slot(ConfigKind::kUpload, 1, [](MessageConfig& m) { m.setMaxAge(30); });
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
  EXPECT_EQ(bbs.Log(), (std::vector<std::string>{"! Posting Sysop Upload Report #1",
                                                 "> Saving Sysop report message for Sys Op",
                                                 "! User outside AGE range specified for message",
                                                 "! NOT Posting Upload Message #1 to User"}));
  EXPECT_EQ(bbs.ResultRow(), "NOT Posting Upload Message #1 to User");
  EXPECT_EQ(Counter(bbs, "SYSUPLDPOSTED"), 1);
  // A message refused by its conditions is not counted, in contrast to one that fails for want of
  // a template or a base.
  EXPECT_EQ(Counter(bbs, "USERUPLDPOSTED"), 0);
  EXPECT_EQ(bbs.Hudson().messages.size(), 1u);
}

// Conditions other than age do hold back the sysop report: it is neither counted nor saved, and
// the log names the slot and the person who gets no report.
TEST(PostSysopReport, ConditionsRefuseTheReport) {
  PostingBbs bbs;
  bbs.config().sysopMessage(ConfigKind::kUpload, 1, "H005", "U.MSG");
  // The fixture's caller has language 1, so a condition of 5 cannot be met.
  bbs.config().slot(ConfigKind::kUpload, 1, [](MessageConfig& m) { m.setLanguageCond(5); });
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  EXPECT_EQ(bbs.Log(), (std::vector<std::string>{
                           "! User outside specified 'Conditions' for Upload Report #1 Msg",
                           "! No Sysop report sent to Sys Op"}));
  EXPECT_EQ(Counter(bbs, "SYSUPLDPOSTED"), 0);
  EXPECT_FALSE(std::filesystem::exists(bbs.root() / "MSGBASE" / "MSGHDR.BBS"));
}

// Posting a user message can also change the user's record. Here the action raises the security
// level, first for an event message, then for a scheduled one with and without a scan.
TEST(PostUserMessage, ActionsOnTheUsersRecord) {
  PostingBbs bbs;  // John Smith, record 1, security 20
  bbs.config().userMessage(ConfigKind::kUpload, 1, "H006", "U.MSG");
  bbs.config().userMessage(ConfigKind::kRegular, 1, "H006", "U.MSG");
  for (ConfigKind kind : {ConfigKind::kUpload, ConfigKind::kRegular}) {
    bbs.config().slot(kind, 1, [](MessageConfig& m) {
      // Raises the level by the value 5, from 20 to 25 and later to 30; the limit of 100 is not
      // reached.
      m.setSecLevelAction('R');
      m.setSecLevelValue(5);
      m.setSecLevelLimit(100);
      m.setPostTo("@all");
    });
  }
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  // Looks at the byte in USERS.BBS itself and reads the file again at each call, so it sees the
  // change each post made on disk.
  auto security = [&] { return test::ReadFileBytes(bbs.UsersFile()).at(1016 + 450); };

  PostUserMessage(MessageKind::kUpload, "1", bbs.Screen());
  EXPECT_EQ(security(), 25);
  EXPECT_EQ(bbs.Log()[1], "! Users Security level Increased");

  // A single scheduled post acts on nobody; one of a scan acts on the user it chose.
  PostUserMessage(MessageKind::kRegular, "1", bbs.Screen());
  EXPECT_EQ(security(), 25);
  bbs.EditState([](StateRecord& s) { s.setScanActionsWanted(true); });
  PostUserMessage(MessageKind::kRegular, "1", bbs.Screen());
  EXPECT_EQ(security(), 30);
  // The new level is noted in the state record as well as in the user's record.
  EXPECT_EQ(bbs.State()->lastSetSecurity(), 30);
}

// Makes three calls that must be refused, each for a different reason, and then one that posts.
TEST(PostBirthdayUserMessage, PostsOnlyWhenPendingActiveAndNotSubscription) {
  PostingBbs bbs;
  // Sets up the user part of slot 2 alone; slot 3, chosen further down, therefore has none active.
  bbs.config().userMessage(ConfigKind::kBirthday, 2, "H006", "B.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("B.MSG", {"Happy birthday, %USERFIRST%!"});
  bbs.EditState([](StateRecord& s) {
    s.setEventMsgNo(2);
    s.setBirthdayUserName("Mary Jane");
  });

  PostBirthdayUserMessage(MessageKind::kBirthdayUser, "1", bbs.Screen());  // not pending
  bbs.EditState([](StateRecord& s) { s.setBirthdayMsgPending(true); });
  // The pending flag is set by now, so it is the kind that keeps this call from posting.
  PostBirthdayUserMessage(MessageKind::kSubsExpiry, "1", bbs.Screen());
  bbs.EditState([](StateRecord& s) { s.setEventMsgNo(3); });  // user part not active
  PostBirthdayUserMessage(MessageKind::kBirthdayUser, "1", bbs.Screen());
  // The refused calls leave no trace in the log, unlike a message refused by its conditions.
  EXPECT_TRUE(bbs.Log().empty());

  // The pending flag is still set from above, so going back to slot 2 is enough to let the message
  // out.
  bbs.EditState([](StateRecord& s) { s.setEventMsgNo(2); });
  PostBirthdayUserMessage(MessageKind::kBirthdayUser, "1", bbs.Screen());
  const HudsonMessage h = OnlyHudsonMessage(bbs, 6);
  EXPECT_EQ(h.to, "Mary Jane");
  EXPECT_EQ(h.subject, "Happy Birthday!");
  // The text speaks to the birthday user: %USERFIRST% gives "Mary", not the caller's "John".
  // PostUserMessage called directly with kBirthdayUser expands %USERNAME% to the caller, as its
  // table test shows.
  EXPECT_EQ(h.text, Join({"Happy birthday, Mary!", "", kTear}));
  EXPECT_EQ(bbs.Log().front(), "! Posting Birthday Message #2 to Mary Jane");
}

// The template line %BIRTHDAYNAME% is replaced by the names in BDAY.TMP, one to a line, and the
// lines after it follow as usual.
TEST(PostSysopReport, BirthdayReportListsTheNames) {
  PostingBbs bbs;
  test::WriteFileText(bbs.root() / "BDAY.TMP", "Mary Jane\r\nTom Thumb\r\n");
  bbs.EditState([](StateRecord& s) {
    // Only slot 1 is configured below, so number 4 shows that the birthday report does not go by
    // the message number.
    s.setEventMsgNo(4);
    // One more than the two names in the file; the expected text has both names and then one empty
    // line.
    s.setBirthdayNameCount(3);
  });
  bbs.config().sysopMessage(ConfigKind::kBirthday, 1, "H009", "BREP.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("BREP.MSG", {"Birthdays today:", "%BIRTHDAYNAME%", "That is all."});
  PostSysopReport(MessageKind::kBirthdayReport, "1", bbs.Screen());
  const HudsonMessage h = OnlyHudsonMessage(bbs, 9);
  EXPECT_EQ(h.text,
            Join({"Birthdays today:", "Mary Jane", "Tom Thumb", "", "That is all.", "", kTear}));
}

// A daily report has no user message and a birthday message no sysop report, so these calls do
// nothing and log nothing. A message number of 0 also posts nothing, but is logged.
TEST(Posting, NothingForKindsWithoutThePartOrMessageNumber) {
  PostingBbs bbs;
  bbs.config().sysopMessage(ConfigKind::kUpload, 1, "H005", "U.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostUserMessage(MessageKind::kDailyReport, "1", bbs.Screen());
  PostSysopReport(MessageKind::kBirthdayUser, "1", bbs.Screen());
  PostSysopReport(static_cast<MessageKind>(5), "1", bbs.Screen());
  EXPECT_TRUE(bbs.Log().empty());
  // Numbers run from 1 to 10, so 0 selects no slot; the call must stop before it raises a title or
  // touches the base.
  bbs.EditState([](StateRecord& s) { s.setEventMsgNo(0); });
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  EXPECT_EQ(bbs.Log(),
            std::vector<std::string>{"! No message #0 to post (message numbers are 1 to 10)"});
  EXPECT_FALSE(std::filesystem::exists(bbs.root() / "MSGBASE" / "MSGHDR.BBS"));
}

// Changes sysop name and area between two posts in one process. A configuration kept from the
// first call would send the second report to board 5 again.
TEST(Posting, ConfigurationIsReadAtEveryCall) {
  PostingBbs bbs;
  bbs.config().sysopMessage(ConfigKind::kUpload, 1, "H005", "U.MSG");
  bbs.WriteConfig();
  bbs.WriteTemplate("U.MSG", {"Body"});
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  // Changes the area alone; slot 1 keeps its template U.MSG from the setup above.
  bbs.config().sysopName("New Sysop").slot(ConfigKind::kUpload, 1, [](MessageConfig& m) {
    m.setSysopArea("H010");
  });
  bbs.WriteConfig();
  // The recipient is taken from the state record, so the new name has to be set there as well as
  // in the configuration.
  bbs.EditState([](StateRecord& s) { s.setReportTo("New Sysop"); });
  PostSysopReport(MessageKind::kUpload, "1", bbs.Screen());
  // The first report is still on board 5, so the message is looked up by its board.
  EXPECT_EQ(OnlyHudsonMessage(bbs, 10).to, "New Sysop");
}

}  // namespace
}  // namespace kivo
