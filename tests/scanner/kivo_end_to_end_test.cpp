// The built `kivo` over generated installations: the per-caller pass as the program runs it,
// from the RemoteAccess log to KIVO.DAT, KIVO.LOG and the exit code.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scanner/installation.h"
#include "tests/support/kivo_run.h"

namespace kivo::test {
namespace {

// The built program in the installation's engine directory, as the batch file of a task runs
// it, on the machine's own clock.
KivoResult RunKivo(const Installation& bbs) {
  return RunKivo(KivoRun{.cwd = bbs.work(),
                         .env = {{"TASK", "1"}, {"KIVO_DRIVES", "C=" + bbs.root().string()}},
                         .args = {},
                         .fakeTime = ""});
}

std::string States(const OwnedRecord<StateRecord>& state) {
  return std::string(state->bytes().begin(), state->bytes().begin() + 4);
}

int CountOf(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

TEST(KivoEndToEnd, SessionsAreClassifiedOnceInEachLogStyle) {
  for (uint8_t style : std::initializer_list<uint8_t>{0, 1}) {
    for (const std::string lineEnd : {"\r\n", "\n"}) {
      SCOPED_TRACE("log style " + std::to_string(style) + testing::PrintToString(lineEnd));
      Installation bbs;
      bbs.configRa().logStyle(style);
      bbs.WriteInstallation();
      RaLogBuilder log(style);
      log.Session("Earlier Caller").Upload("C:\\UP\\OLD.ZIP").Logoff();
      log.Session("John Smith").NewUser().Upload("C:\\FILES\\UPLOAD\\NEWFILE.ZIP");
      log.Upload("C:\\FILES\\UPLOAD\\SECOND.ARJ").ExitToDos("LORD.BAT").LostCarrier();
      bbs.WriteLog(log, lineEnd);

      KivoResult first = RunKivo(bbs);
      ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
      const OwnedRecord<StateRecord> state = bbs.State();
      EXPECT_EQ(States(state), "DUNX");
      EXPECT_EQ(state->userName(), "John Smith");
      EXPECT_EQ(state->uploadCount(), 2);
      EXPECT_EQ(state->uploadedFile(1), "SECOND.ARJ  ");
      EXPECT_EQ(state->uploadedFile(2), "NEWFILE.ZIP ");
      EXPECT_EQ(state->doorLogLine().substr(0, 15), "Exit to DOS at ");
      EXPECT_EQ(state->msgBasePath(), "C:\\RA\\MSGBASE\\");
      EXPECT_EQ(CountOf(bbs.LogTexts(), "> John Smith was on-line"), 1);

      // The batch file runs the engine again: nobody new called.
      const std::vector<uint8_t> stateBytes = ReadFileBytes(bbs.work() / "KIVO.DAT");
      KivoResult second = RunKivo(bbs);
      ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
      EXPECT_EQ(ReadFileBytes(bbs.work() / "KIVO.DAT"), stateBytes);
      EXPECT_EQ(CountOf(bbs.LogTexts(), "> John Smith was on-line"), 1);
    }
  }
}

TEST(KivoEndToEnd, WatchdogSessionOfACallerNotInTheUserFile) {
  Installation bbs;
  bbs.WriteInstallation();
  RaLogBuilder log(0);
  log.Session("Mallory").IncorrectPassword("guess1").IncorrectPassword("guess2");
  log.IncorrectPassword("guess3").MaximumPasswordAttempts().LostCarrier();
  bbs.WriteLog(log);

  KivoResult run = RunKivo(bbs);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const OwnedRecord<StateRecord> state = bbs.State();
  // The lookup found nobody: the state bytes are cleared, the passwords stay for the record.
  EXPECT_EQ(States(state), "XXXX");
  EXPECT_EQ(state->passwordCount(), 3);
  EXPECT_EQ(state->passwordTried(1), "guess3");
  EXPECT_EQ(state->passwordTried(3), "guess1");
  const std::vector<std::string> texts = bbs.LogTexts();
  EXPECT_EQ(CountOf(texts, "! Incomplete logon.... User NOT in RA userbase."), 1);
  EXPECT_EQ(CountOf(texts, "! No further action taken."), 1);
}

TEST(KivoEndToEnd, MissingUsersFileEndsTheRunWithExitCodeZero) {
  Installation bbs;
  bbs.WriteInstallation();
  std::filesystem::remove(bbs.usersFile());
  RaLogBuilder log(0);
  log.Session("John Smith").LostCarrier();
  bbs.WriteLog(log);

  KivoResult run = RunKivo(bbs);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The classification was written before the lookup; the pass did not finish. The screen
  // names the file and the reason, and its lines close the log.
  EXPECT_EQ(States(bbs.State()), "CXXX");
  const std::vector<std::string> texts = bbs.LogTexts();
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(texts.end() - 5, texts.end()),
            (std::vector<std::string>{
                "> John Smith was on-line", "! Users.BBS NOT found in the specified directory",
                "! Path: C:\\RA\\MSGBASE\\USERS.BBS (" + bbs.usersFile().string() + ")",
                "! Reason: not found", ""}));
  EXPECT_NE(run.err.find("kivo: Users.BBS NOT found in the specified directory\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace kivo::test
