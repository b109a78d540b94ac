// The classification of the last session over generated logs, in each log style: every event
// alone and together, the door rules, the counter of RemoteAccess lines, uploads and passwords,
// and what the pass writes to KIVO.DAT and KIVO.LOG for each outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/log_scanner.h"
#include "engine/session_pass.h"
#include "engine/status_box.h"
#include "platform/text_screen.h"
#include "tests/scanner/installation.h"

namespace kivo::test {
namespace {

// An earlier session holding every event: none of it may leak into the last session's result.
void EarlierSession(RaLogBuilder& log) {
  // Each of the four state letters has a line here that could set it: a lost carrier or a door, an
  // upload, a new user, and the password limit. If the scan ran past the start of the last
  // session, even the "XXXX" cases would show it.
  log.Session("Earlier Caller")
      .NewUser()
      .Upload("C:\\FILES\\UPLOAD\\OLD.ZIP")
      .IncorrectPassword("OLD1")
      .IncorrectPassword("OLD2")
      .IncorrectPassword("OLD3")
      .MaximumPasswordAttempts()
      .ExitToDos("OLDDOOR")
      .JcQwk("old packet")
      .LostCarrier();
}

// The whole line must be equal; a line that merely contains the text does not count.
bool HasLine(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// The text of the first line of the last session that contains `marker`, cut behind the
// prefix the builder gave it: what the engine must store from it.
std::string TextAfterPrefix(const RaLogBuilder& log, const std::string& marker) {
  // Only the length of the prefix is used. It depends on the log style, so it is taken from the
  // same builder that wrote the lines.
  const size_t prefix = log.Prefix(':').size();
  const std::vector<std::string>& lines = log.lines();
  // Walks back until the line before start is the newest "on-line at" line, so start is the first
  // line after it. The forward search then finds the earliest match of the last session and cannot
  // return the "Exit to DOS" line of the earlier one. Without any "on-line at" line, start reaches
  // 0 and the whole log is searched.
  size_t start = lines.size();
  while (start > 0 && lines[start - 1].find("on-line at") == std::string::npos) --start;
  for (size_t i = start; i < lines.size(); ++i) {
    if (lines[i].find(marker) != std::string::npos) return lines[i].substr(prefix);
  }
  // Returned as a text instead of failing here, so the comparison in the test fails and its
  // message names the marker that was not found.
  return "(no line with " + marker + ")";
}

// One row of the table. The default of each field is what a quiet session leaves behind, so a row
// names only what differs. Designated initializers must follow the order of declaration, so a new
// field has to be placed where the rows can name it in order.
struct SessionCase {
  std::string name = {};
  std::function<void(RaLogBuilder&)> session = {};  // what John Smith did after "on-line at"
  std::string states = {};  // carrierDropState, uploadState, newUserState, watchdogState
  // Changes the settings before the pass runs; when empty, the installation's defaults are kept.
  std::function<void(ConfigBuilder&)> config = {};
  bool externalDrop = false;
  bool incompleteLogon = false;
  std::string doorMarker = {};              // the session's line whose text doorLogLine must hold
  // Stored names are 12 characters wide, cut or filled up with blanks: "A.ZIP" is expected with
  // seven blanks behind it, and "LONGFILENAME.TXT" as "LONGFILENAME".
  std::vector<std::string> uploads = {};    // uploadedFiles[1..], as stored
  std::vector<std::string> passwords = {};  // passwordsTried[1..]
  int passwordCount = 0;
  std::vector<std::string> logHas = {};    // KIVO.LOG texts that must be there
  std::vector<std::string> logLacks = {};  // and that must not
  // Empty means that the separate carrier test is not run for this row, not that the Result row
  // must be empty.
  std::string carrierResult = {};          // the Result row after the carrier test alone
  std::vector<int> styles = {0, 1, 2};
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<SessionCase>& Cases() {
  static const std::vector<SessionCase> cases = {
      {.name = "normal logoff",
       .session = [](RaLogBuilder& l) { l.MessagePosted(12, 1).Logoff(); },
       .states = "XXXX",
       .logHas = {"> User logged off correctly"}},
      {.name = "session ending without a logoff line",
       .session = [](RaLogBuilder& l) { l.Info("Reading messages"); },
       .states = "XXXX",
       .logHas = {"> User logged off correctly"}},
      {.name = "new user",
       .session = [](RaLogBuilder& l) { l.NewUser().Logoff(); },
       .states = "XXNX",
       .logLacks = {"> User logged off correctly"}},
      {.name = "carrier lost in RemoteAccess",
       .session = [](RaLogBuilder& l) { l.Info("Reading messages").LostCarrier(); },
       .states = "CXXX",
       .carrierResult = "DROPPED CARRIER in RA!!"},
      {.name = "carrier lost after the caller asked to log off",
       .session = [](RaLogBuilder& l) { l.Logoff().LostCarrier(); },
       .states = "XXXX",
       .logHas = {"> User logged off correctly"},
       .carrierResult = "Logged off correctly"},
      {.name = "carrier lost after the time limit",
       .session = [](RaLogBuilder& l) { l.TimeLimitExceeded().LostCarrier(); },
       .states = "XXXX",
       .carrierResult = "Logged off correctly"},
      {.name = "carrier lost after an inactivity timeout",
       .session = [](RaLogBuilder& l) { l.InactivityTimeout().LostCarrier(); },
       .states = "XXXX",
       .carrierResult = "Logged off correctly"},
      {.name = "carrier lost after a message was posted",
       .session = [](RaLogBuilder& l) { l.MessagePosted(7, 3).LostCarrier(); },
       .states = "XXXX",
       .carrierResult = "Logged off correctly"},
      {.name = "carrier lost in a door, door feature off",
       .session = [](RaLogBuilder& l) { l.ExitToDos("LORD.BAT").LostCarrier(); },
       .states = "DXXX",
       .config = [](ConfigBuilder& c) { c.doorStrings(1, "LORD"); },
       .doorMarker = "Exit to DOS at"},
      {.name = "carrier lost in a door named by a door string",
       .session = [](RaLogBuilder& l) { l.ExitToDos("LORD.BAT").LostCarrier(); },
       .states = "CXXX",
       .config =
           [](ConfigBuilder& c) {
             // The first string does not match, so the search has to go on to the second, and the
             // blanks behind "LORD" must not stop it from matching "LORD.BAT". A named door gives
             // state C with externalDrop set, where an unnamed one gives D.
             c.doorFeature(true).doorStrings(1, "TRADEWARS").doorStrings(2, "LORD   ");
           },
       .externalDrop = true,
       .doorMarker = "Exit to DOS at",
       .carrierResult = "DROPPED CARRIER in External Program"},
      {.name = "carrier lost in a door no door string names",
       .session = [](RaLogBuilder& l) { l.ExitToDos("LORD.BAT").LostCarrier(); },
       .states = "DXXX",
       .config = [](ConfigBuilder& c) { c.doorFeature(true).doorStrings(1, "TRADEWARS"); },
       .doorMarker = "Exit to DOS at"},
      {.name = "a blank door string names no door",
       .session = [](RaLogBuilder& l) { l.DosShell("C:\\COMMAND.COM").LostCarrier(); },
       .states = "DXXX",
       .config = [](ConfigBuilder& c) { c.doorFeature(true).doorStrings(1, "    "); },
       .doorMarker = "DOS shell :"},
      {.name = "JC-QWK lines do not end the search: the earliest one is the door line",
       .session = [](RaLogBuilder& l) { l.JcQwk("packing mail").JcQwk("sending").LostCarrier(); },
       .states = "DXXX",
       .doorMarker = "JC-QWK packing"},
      {.name = "a door left before the caller logged off normally",
       .session = [](RaLogBuilder& l) { l.ExitToDos("LORD.BAT").ReturnFromDos().Logoff(); },
       .states = "XXXX",
       .logHas = {"> User logged off correctly"}},
      {.name = "password failures and a lost carrier before the logon completed",
       .session = [](RaLogBuilder& l) { l.IncorrectPassword("GUESS").LostCarrier(); },
       .states = "XXXX",
       .incompleteLogon = true,
       .logHas = {"! Incomplete logon... NO further action taken."},
       .logLacks = {"> User logged off correctly"}},
      {.name = "unknown name and a lost carrier",
       .session = [](RaLogBuilder& l) { l.NameNotInUserFile().LostCarrier(); },
       .states = "XXXX",
       .incompleteLogon = true,
       .logHas = {"! Incomplete logon... NO further action taken."},
       .logLacks = {"> User logged off correctly"}},
      {.name = "a wrong password, then a normal session",
       .session = [](RaLogBuilder& l) { l.IncorrectPassword("GUESS").Info("Reading").Logoff(); },
       .states = "XXXX",
       .logHas = {"> User logged off correctly"}},
      {.name = "watchdog: the passwords before the line, the most recent first",
       .session =
           [](RaLogBuilder& l) {
             // Read from the end, the attempts come out as LAST, the empty one and FIRST. The
             // empty one is stored as "<Blank Entry>", and the two quotes at the end of LAST are
             // dropped. The carrier lost afterwards leaves the first state at X, because the
             // password limit decides the session.
             l.IncorrectPassword("FIRST").IncorrectPassword("").IncorrectPassword("LAST\"\"");
             l.MaximumPasswordAttempts().LostCarrier();
           },
       .states = "XXXW",
       .passwords = {"LAST", "<Blank Entry>", "FIRST"},
       .passwordCount = 3,
       .styles = {0, 1}},
      {.name = "watchdog session still has its uploads collected",
       .session =
           [](RaLogBuilder& l) {
             // The upload lies before the password lines, so the scan must go on past them to
             // reach it: both U and W are expected.
             l.Upload("C:\\UP\\EARLY.ZIP").IncorrectPassword("A").IncorrectPassword("B");
             l.IncorrectPassword("C").MaximumPasswordAttempts();
           },
       .states = "XUXW",
       .uploads = {"EARLY.ZIP   "},
       .passwords = {"C", "B", "A"},
       .passwordCount = 3,
       .styles = {0, 1}},
      {.name = "uploads, the most recent first",
       .session =
           [](RaLogBuilder& l) {
             // Only the file name is kept, without drive and directories. "SECOND.ARJ" was logged
             // last and comes first, with two blanks to fill 12 characters.
             l.Upload("C:\\FILES\\UPLOAD\\NEWFILE.ZIP").Upload("D:\\IN\\SECOND.ARJ").Logoff();
           },
       .states = "XUXX",
       .uploads = {"SECOND.ARJ  ", "NEWFILE.ZIP "}},
      {.name = "an upload with another protocol and a long name",
       .session = [](RaLogBuilder& l) { l.Upload("C:\\UP\\LONGFILENAME.TXT", "Xmodem-1K"); },
       .states = "XUXX",
       .uploads = {"LONGFILENAME"}},
      {.name = "End of file attaches after the uploads hides them",
       .session = [](RaLogBuilder& l) { l.Upload("C:\\UP\\A.ZIP").EndOfFileAttaches().Logoff(); },
       .states = "XXXX"},
      {.name = "an upload after End of file attaches is found, with the earlier ones",
       .session =
           [](RaLogBuilder& l) {
             // In the row before, A.ZIP with only the attach line behind it gives no upload. Here
             // B.ZIP follows that line, and then both files count, so the line hides uploads only
             // when no upload comes after it.
             l.Upload("C:\\UP\\A.ZIP").EndOfFileAttaches().Upload("C:\\UP\\B.ZIP");
           },
       .states = "XUXX",
       .uploads = {"B.ZIP       ", "A.ZIP       "}},
      {.name = "new user who uploads and loses the carrier",
       .session = [](RaLogBuilder& l) { l.NewUser().Upload("C:\\UP\\HELLO.TXT").LostCarrier(); },
       .states = "CUNX",
       .uploads = {"HELLO.TXT   "}},
      {.name = "new user who uploads and hits the password limit",
       .session =
           [](RaLogBuilder& l) {
             // Every kind of event in one session. The door and the lost carrier at its end would
             // give D by themselves, but after the password limit the first state stays X and no
             // door line is stored.
             l.NewUser().Upload("C:\\UP\\HELLO.TXT").IncorrectPassword("X");
             l.IncorrectPassword("Y").IncorrectPassword("Z").MaximumPasswordAttempts();
             l.ExitToDos("LORD.BAT").LostCarrier();
           },
       .states = "XUNW",
       .uploads = {"HELLO.TXT   "},
       .passwords = {"Z", "Y", "X"},
       .passwordCount = 3,
       .styles = {0, 1}},
      // Read from the end: "" , Lost carrier (1), k x Returned from DOS, the door line (k + 2).
      {.name = "door line with four RemoteAccess lines read before it counts",
       .session =
           [](RaLogBuilder& l) {
             l.ExitToDos("LORD.BAT").ReturnFromDos().ReturnFromDos().ReturnFromDos();
             l.LostCarrier();
           },
       .states = "DXXX",
       .doorMarker = "Exit to DOS at",
       .styles = {0}},
      {.name = "door line with five RemoteAccess lines read before it does not",
       .session =
           [](RaLogBuilder& l) {
             // One more return makes k 4 and the door line number 6. Five lines were read before
             // it, so the carrier counts as lost in RemoteAccess: the state is C and doorLogLine
             // must be empty, as the row sets no doorMarker.
             l.ExitToDos("LORD.BAT").ReturnFromDos().ReturnFromDos().ReturnFromDos();
             l.ReturnFromDos().LostCarrier();
           },
       .states = "CXXX",
       .styles = {0}},
      {.name = "lines of a door program are no RemoteAccess lines",
       .session =
           [](RaLogBuilder& l) {
             // Six lines are more than the limit of four, so if they were counted the state would
             // be C. D shows that lines written by the door program leave the counter alone.
             l.ExitToDos("LORD.BAT");
             for (int i = 0; i < 6; ++i) l.DoorLine("LORD", "Day " + std::to_string(i));
             l.LostCarrier();
           },
       .states = "DXXX",
       .doorMarker = "Exit to DOS at",
       .styles = {0}},
  };
  return cases;
}

TEST(Classification, SessionsInEveryLogStyle) {
  for (const SessionCase& c : Cases()) {
    for (int style : c.styles) {
      SCOPED_TRACE(c.name + ", log style " + std::to_string(style));
      // A fresh installation for each case and style, so that no KIVO.DAT or KIVO.LOG of one run
      // can decide the result of the next.
      Installation bbs;
      // The style is given to the configuration here and to the builder below; both must be the
      // same, or the log would not have the layout that the settings announce.
      bbs.configRa().logStyle(static_cast<uint8_t>(style));
      // The test for empty is needed because calling an empty std::function throws.
      if (c.config) c.config(bbs.config());
      RaLogBuilder log(static_cast<uint8_t>(style));
      // Has to come before John Smith's session, as the last session in the log is the one that
      // gets classified.
      EarlierSession(log);
      log.Session("John Smith");
      c.session(log);
      bbs.WriteLog(log);

      // The context is kept because externalDrop and incompleteLogon are read from it, while the
      // states, names and counts are read back from the saved state.
      std::unique_ptr<RunContext> ctx = bbs.RunPass();
      const OwnedRecord<StateRecord> state = bbs.State();
      const std::string states{state->carrierDropState(), state->uploadState(),
                               state->newUserState(), state->watchdogState()};
      EXPECT_EQ(states, c.states);
      EXPECT_EQ(ctx->externalDrop, c.externalDrop);
      EXPECT_EQ(ctx->incompleteLogon, c.incompleteLogon);
      EXPECT_EQ(state->userName(), "John Smith");
      // Without a marker the field must be empty, which also catches the "OLDDOOR" line of the
      // earlier session.
      EXPECT_EQ(state->doorLogLine(),
                c.doorMarker.empty() ? "" : TextAfterPrefix(log, c.doorMarker));

      EXPECT_EQ(state->uploadCount(), c.uploads.size());
      // The state's entries count from 1 and the expected lists from 0. The loop runs over all
      // entries, not only the used ones, so anything left behind the last expected name fails too.
      for (int k = 1; k <= StateRecord::kUploadEntries; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        ASSERT_EQ(state->uploadedFile(k), i < c.uploads.size() ? c.uploads[i] : "") << k;
      }
      // The count is checked apart from the texts: the row with a wrong password and then a normal
      // session expects 0, because attempts are recorded only when the password limit was hit.
      EXPECT_EQ(state->passwordCount(), c.passwordCount);
      for (int k = 1; k <= StateRecord::kPasswordEntries; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        EXPECT_EQ(state->passwordTried(k), i < c.passwords.size() ? c.passwords[i] : "") << k;
      }

      const std::vector<std::string> texts = bbs.LogTexts();
      EXPECT_TRUE(HasLine(texts, "> John Smith was on-line"));
      for (const std::string& line : c.logHas) EXPECT_TRUE(HasLine(texts, line)) << line;
      for (const std::string& line : c.logLacks) EXPECT_FALSE(HasLine(texts, line)) << line;

      if (!c.carrierResult.empty()) {
        // A full pass overwrites the Result row with its later texts, so the carrier test is run
        // again by itself in a new context, over the same log, to see what it alone puts there.
        std::unique_ptr<RunContext> again = bbs.Context();
        (void)TestCarrierAndLogoff(*again);
        EXPECT_EQ(Installation::ResultText(*again), c.carrierResult);
      }
    }
  }
}

TEST(Classification, NewSessionFieldsAndTheFinalTexts) {
  Installation bbs;
  RaLogBuilder log(0);
  log.Session("John Smith").Upload("C:\\UP\\A.ZIP").Logoff();
  bbs.WriteLog(log);
  const std::unique_ptr<RunContext> ctx = bbs.RunPass();

  const OwnedRecord<StateRecord> state = bbs.State();
  // Session writes two lines before the "on-line at" line, which makes it number 2 here. The mark
  // is its first 29 characters: 23 of prefix and then "John S". The literal below checks the same
  // value without relying on the builder.
  EXPECT_EQ(state->lastSessionMark(), log.lines()[2].substr(0, 29));
  EXPECT_EQ(state->lastSessionMark(), "+ 20-Dec 10:00:00 RA01 John S");
  EXPECT_EQ(state->msgBasePath(), "C:\\RA\\MSGBASE\\");
  EXPECT_EQ(state->fileAttachPath(), "C:\\RA\\FILES\\");
  EXPECT_FALSE(state->subsMsgPending());
  EXPECT_FALSE(state->scanActionsWanted());
  EXPECT_FALSE(state->birthdayMsgPending());
  EXPECT_FALSE(state->userExcluded());
  EXPECT_EQ(state->userSecurity(), 10);  // found in USERS.BBS and copied

  // The log: the caller, then the section's empty line; the screen: the final texts.
  const std::vector<std::string> texts = bbs.LogTexts();
  ASSERT_GE(texts.size(), 2u);
  // The section's empty line must be the last thing in the log, so the next run's section starts
  // apart from this one.
  EXPECT_EQ(texts.back(), "");
  EXPECT_TRUE(HasLine(texts, "> John Smith was on-line"));
  EXPECT_EQ(Installation::ResultText(*ctx), "All checks complete...");
}

TEST(Classification, AnEmptyLineBeforeTheSessionDoesNotReachIntoTheEarlierOne) {
  // Without RemoteAccess's start line, an empty line stands right before "on-line at": the
  // earlier session's lost carrier must not count for this one, which ended quietly.
  for (bool lostCarrier : {false, true}) {
    SCOPED_TRACE(lostCarrier);
    Installation bbs;
    RaLogBuilder log(0);
    log.Session("Earlier Caller").Info("Reading").LostCarrier().Blank();
    // Written with Line because Session would add the start line that this test leaves out. The
    // lines before it are thus the blank one and, right above that, the earlier caller's lost
    // carrier.
    log.Line('+', "John Smith on-line at 2400 bps").Info("Reading");
    if (lostCarrier) log.LostCarrier();
    bbs.WriteLog(log);
    bbs.RunPass();
    // With false, the only lost carrier belongs to the earlier caller and the state must be X.
    // With true, the session has its own, and C shows that the scan still finds it in this layout,
    // so the X is not just a scan that stopped too early.
    EXPECT_EQ(bbs.State()->carrierDropState(), lostCarrier ? 'C' : 'X');
  }
}

TEST(Classification, TwelveAndZeroPasswordAttempts) {
  for (int attempts : {0, 12}) {
    SCOPED_TRACE(attempts);
    Installation bbs;
    // This limit, not the number of lines in the log, sets how many passwords are stored. All
    // twelve attempts are logged in both runs, but with a limit of 0 the count is 0 and every
    // entry stays empty, while the watchdog state is still W.
    bbs.configRa().passwordAttempts(static_cast<uint16_t>(attempts));
    RaLogBuilder log(0);
    log.Session("John Smith");
    for (int i = 1; i <= 12; ++i) log.IncorrectPassword("PW" + std::to_string(i));
    log.MaximumPasswordAttempts();
    bbs.WriteLog(log);
    bbs.RunPass();

    const OwnedRecord<StateRecord> state = bbs.State();
    EXPECT_EQ(state->watchdogState(), 'W');
    EXPECT_EQ(state->passwordCount(), attempts);
    for (int k = 1; k <= StateRecord::kPasswordEntries; ++k) {
      // The most recent attempt comes first: entry 1 is PW12, entry 2 is PW11, and entry 12 is
      // PW1.
      EXPECT_EQ(state->passwordTried(k), attempts == 0 ? "" : "PW" + std::to_string(13 - k)) << k;
    }
  }
}

TEST(Classification, FiftyOneUploadsKeepTheFiftyMostRecent) {
  Installation bbs;
  RaLogBuilder log(1);
  bbs.configRa().logStyle(1);
  log.Session("John Smith");
  // One more upload than the list can hold. Entry k is file 52 - k, so entry 1 is F51 and entry 50
  // is F2. F1, the oldest, is the one left out, and the count stops at 50.
  for (int i = 1; i <= 51; ++i) log.Upload("C:\\UP\\F" + std::to_string(i) + ".ZIP");
  bbs.WriteLog(log);
  bbs.RunPass();

  const OwnedRecord<StateRecord> state = bbs.State();
  EXPECT_EQ(state->uploadState(), 'U');
  EXPECT_EQ(state->uploadCount(), 50);
  EXPECT_EQ(state->uploadedFile(1), "F51.ZIP     ");
  EXPECT_EQ(state->uploadedFile(50), "F2.ZIP      ");
}

TEST(Classification, StateBytesOfAnEarlierSessionDoNotSurviveANewOne) {
  // One installation serves all four passes, unlike in the table test, because the state saved by
  // one pass is what the next one must replace. The builder is kept as well, so each log written
  // is one session longer and only its last session counts.
  Installation bbs;
  RaLogBuilder log(0);
  log.Session("John Smith").Upload("C:\\UP\\A.ZIP").IncorrectPassword("X").IncorrectPassword("Y");
  log.IncorrectPassword("Z").MaximumPasswordAttempts();
  bbs.WriteLog(log);
  bbs.RunPass();
  // The later checks mean something only if this session really left W, an upload and three
  // passwords in the state; hence the ASSERT.
  ASSERT_EQ(bbs.State()->watchdogState(), 'W');

  // The next caller dropped in a door, then one was a watchdog session again: the second must
  // not keep the first's carrier result, and a quiet session keeps no counts.
  log.Session("John Smith").ExitToDos("LORD.BAT").LostCarrier();
  bbs.WriteLog(log);
  bbs.RunPass();
  // This D and its door line are what the watchdog session must clear. Such a session sets no
  // carrier result of its own, so without a reset they would still be there afterwards.
  ASSERT_EQ(bbs.State()->carrierDropState(), 'D');
  log.Session("John Smith").IncorrectPassword("X").IncorrectPassword("Y").IncorrectPassword("Z");
  log.MaximumPasswordAttempts();
  bbs.WriteLog(log);
  bbs.RunPass();
  EXPECT_EQ(bbs.State()->carrierDropState(), 'X');
  EXPECT_EQ(bbs.State()->doorLogLine(), "");

  // A quiet session sets none of the four states, so each X below can only come from the reset at
  // its start. The session before it left W and three passwords.
  log.Session("John Smith").Logoff();
  bbs.WriteLog(log);
  bbs.RunPass();
  const OwnedRecord<StateRecord> state = bbs.State();
  EXPECT_EQ(std::string(state->bytes().begin(), state->bytes().begin() + 4), "XXXX");
  // The counts and the first password are checked as well as the letters, because a list left over
  // behind an X state would otherwise go unnoticed.
  EXPECT_EQ(state->uploadCount(), 0);
  EXPECT_EQ(state->passwordCount(), 0);
  EXPECT_EQ(state->passwordTried(1), "");
}

}  // namespace
}  // namespace kivo::test
