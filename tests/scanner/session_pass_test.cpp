// The per-caller pass around the classification: KIVO.DAT made sure of, a session handled only
// once, a caller who calls again handled again, and the lookups before events and triggers.
#include "engine/session_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/fatal_error.h"
#include "tests/scanner/installation.h"

namespace kivo::test {
namespace {

TEST(SessionPass, ASessionSeenTwiceIsHandledOnce) {
  Installation bbs;
  RaLogBuilder log(0);
  log.Session("John Smith").Upload("C:\\UP\\A.ZIP").LostCarrier();
  bbs.WriteLog(log);

  ASSERT_FALSE(std::filesystem::exists(bbs.work() / "KIVO.DAT"));
  bbs.RunPass();
  ASSERT_EQ(bbs.State()->carrierDropState(), 'C');
  const std::vector<uint8_t> state = ReadFileBytes(bbs.work() / "KIVO.DAT");
  const std::string logText = ReadFileText(bbs.work() / "KIVO.LOG");

  EXPECT_EQ(Installation::ResultText(*bbs.RunPass()), "Same user as on previous run..");
  EXPECT_EQ(ReadFileBytes(bbs.work() / "KIVO.DAT"), state);
  EXPECT_EQ(ReadFileText(bbs.work() / "KIVO.LOG"), logText);

  // The same caller again, later: a new session.
  log.Session("John Smith").Logoff();
  bbs.WriteLog(log);
  bbs.RunPass();
  EXPECT_EQ(bbs.State()->carrierDropState(), 'X');
  EXPECT_EQ(bbs.State()->lastSessionMark(), log.lines().end()[-2].substr(0, 29));
  EXPECT_NE(ReadFileText(bbs.work() / "KIVO.LOG"), logText);
}

TEST(SessionPass, EveryLogStyleMarksItsSession) {
  for (uint8_t style : std::initializer_list<uint8_t>{0, 1, 5}) {
    SCOPED_TRACE(static_cast<int>(style));
    Installation bbs;
    bbs.configRa().logStyle(style);
    RaLogBuilder log(style);
    log.Session("John Smith").NewUser().Logoff();
    bbs.WriteLog(log);
    bbs.RunPass();
    EXPECT_EQ(bbs.State()->newUserState(), 'N');
    EXPECT_EQ(bbs.State()->userName(), "John Smith");
    EXPECT_EQ(Installation::ResultText(*bbs.RunPass()), "Same user as on previous run..");
  }
}

TEST(SessionPass, CallerIsLookedUpBeforeTheEventsAndAgainBeforeTheCountingTriggers) {
  // A caller not in USERS.BBS shows when the lookups happen: each one that runs logs "User NOT
  // in RA userbase". A quiet session gets the lookup of the counting triggers, a session with an
  // event stops after its first lookup fails, and a watchdog session gets no second lookup.
  struct Case {
    std::string name;
    std::function<void(RaLogBuilder&)> session;
    int lookups;
  } cases[] = {
      {"quiet session", [](RaLogBuilder& l) { l.Logoff(); }, 1},
      {"session with an event", [](RaLogBuilder& l) { l.Upload("C:\\UP\\A.ZIP").Logoff(); }, 1},
      {"failed logon that lost the carrier",
       [](RaLogBuilder& l) { l.IncorrectPassword("X").LostCarrier(); }, 0},
      {"watchdog session",
       [](RaLogBuilder& l) {
         l.IncorrectPassword("X").IncorrectPassword("Y").IncorrectPassword("Z");
         l.MaximumPasswordAttempts();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation bbs;
    RaLogBuilder log(0);
    log.Session("Stranger");
    c.session(log);
    bbs.WriteLog(log);
    bbs.RunPass();
    const std::vector<std::string> texts = bbs.LogTexts();
    EXPECT_EQ(
        std::count(texts.begin(), texts.end(), "! Incomplete logon.... User NOT in RA userbase."),
        c.lookups);
  }

  // A quiet session of a known caller needs USERS.BBS too: without it the run ends (code 0).
  Installation bbs;
  std::filesystem::remove(bbs.usersFile());
  RaLogBuilder log(0);
  log.Session("John Smith").Logoff();
  bbs.WriteLog(log);
  std::unique_ptr<RunContext> ctx = bbs.Context();
  EXPECT_THROW(RunSessionPass(*ctx), FatalExit);
}

}  // namespace
}  // namespace kivo::test
