// A daily pass cut short, and taken up by the next run. At every change of a file in turn the
// engine, in a forked child (the fault hook of platform/file_faults.h armed there), is killed
// or meets an input/output error; then it runs once more to its end, and the day's messages
// must each be there once, but for the one message the interruption may have lost or doubled.
// Also: a full disk in the middle of a pass and the run after it, a pass whose owner is still
// alive, which another run leaves alone, and the built kivo killed at random moments of an
// "@all" pass to a few thousand users.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/daily_progress.h"
#include "engine/run_flow.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/temporary_file.h"
#include "tests/daily/daily_bbs.h"
#include "tests/support/test_bbs.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

using readers::HudsonMessage;

constexpr const char* kPassDate = "1996-12-24";  // a Tuesday
const std::vector<std::string> kUsers = {"Ann Able", "Bob Baker", "Cy Cole", "Di Dean"};

// Monthly "@all" slot 1 with its report, a birthday for Bob with its report, the daily report
// and, the pass being on a Tuesday, the weekly report; a record without a name among the users
// (born on the day, too), which is nobody.
void WriteCrashFixture(DailyBbs& bbs) {
  // Three text blocks to a user message, so that a file size limit can stop the pass half way.
  bbs.WriteTemplate("USER.MSG", {"Hello %USERNAME%", std::string(250, 'x'), std::string(250, 'y')});
  bbs.WriteTemplate("SCANRPT.MSG", {"Sent to:", "%WHOTO%"});
  bbs.WriteTemplate("BDAY.MSG", {"Happy birthday"});
  bbs.WriteTemplate("BDAYRPT.MSG", {"Birthdays today:", "%BIRTHDAYNAME%"});
  bbs.WriteTemplate("DAILY.MSG", {"Users %USERMSGS%"});
  bbs.WriteTemplate("WEEK.MSG", {"Monthly this week %USERMONTHLYWEEK%"});
  bbs.WriteConfig([](ConfigBuilder& c) {
    c.sysopMessage(ConfigKind::kMonthly, 1, "", "SCANRPT.MSG")
        .userMessage(ConfigKind::kMonthly, 1, "", "USER.MSG")
        .slot(ConfigKind::kMonthly, 1, [](MessageConfig& m) {
          m.setPostDay(24);
          m.setPostTo("@all");
        });
    c.userMessage(ConfigKind::kBirthday, 1, "", "BDAY.MSG")
        .sysopMessage(ConfigKind::kBirthday, 1, "", "BDAYRPT.MSG");
    c.report(ConfigKind::kDailyReport, "", "DAILY.MSG");
    c.report(ConfigKind::kWeeklyReport, "", "WEEK.MSG");
    c.edit([](KivoConfig& k) { k.midnight().weekly().setDayOfWeek(2); });
  });
  bbs.WriteUsers({{.name = kUsers[0]},
                  {.name = kUsers[1], .birthDate = "12-24-60"},
                  {.name = "", .birthDate = "12-24-60"},
                  {.name = kUsers[2]},
                  {.name = kUsers[3]}});
}

// The messages a whole pass posts, by board, subject and addressee.
using MessageKey = std::tuple<int, std::string, std::string>;

std::map<MessageKey, int> ExpectedMessages() {
  std::map<MessageKey, int> expected;
  for (const std::string& user : kUsers) expected[{kUserBoard, "Monthly Message", user}] = 1;
  expected[{kUserBoard, "Happy Birthday!", kUsers[1]}] = 1;
  for (const char* report : {"Monthly Msg Report #1", "Birthday Report", "Daily Activity Report",
                             "Weekly Activity Report"}) {
    expected[{kSysopBoard, report, kSysop}] = 1;
  }
  return expected;
}

std::map<MessageKey, int> PostedMessages(const DailyBbs& bbs) {
  std::map<MessageKey, int> posted;
  for (const HudsonMessage& m : bbs.Base().messages) ++posted[{m.board, m.subject, m.to}];
  return posted;
}

// How far `posted` is from `expected`: the messages missing plus the messages too many.
int Deviation(const std::map<MessageKey, int>& expected, const std::map<MessageKey, int>& posted) {
  int deviation = 0;
  std::map<MessageKey, int> all = expected;
  for (const auto& [key, count] : posted) all.try_emplace(key, 0);
  for (const auto& [key, want] : all) {
    const auto got = posted.find(key);
    deviation += std::abs((got == posted.end() ? 0 : got->second) - want);
  }
  return deviation;
}

std::string Describe(const std::map<MessageKey, int>& posted) {
  std::string text;
  for (const auto& [key, count] : posted) {
    text += std::to_string(std::get<0>(key)) + " " + std::get<1>(key) + " to " + std::get<2>(key) +
            ": " + std::to_string(count) + "\n";
  }
  return text;
}

// The operations that change a file: a crash or a fault before each of them in turn meets
// every state the files can be left in.
constexpr std::initializer_list<FileOp> kChanges = {FileOp::kWrite, FileOp::kSync,
                                                    FileOp::kTruncate, FileOp::kRename};

LocalDateTime PassMoment() { return {1996, 12, 24, 9, 0, 0, 0, 2}; }

struct ChildEnd {
  int status = 0;
  bool fired = true;  // the armed fault or crash went off (also when the child was killed)
};

// Runs the engine on `bbs` in a forked child at the pass's moment, after `arm` in the child;
// `fired` (in the child, after the run) tells whether what `arm` armed went off.
ChildEnd RunEngineInChild(
    const DailyBbs& bbs, const std::function<void()>& arm,
    const std::function<bool()>& fired = [] { return false; }) {
  int report[2];
  if (pipe(report) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(report[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(bbs.work().c_str()) != 0) _exit(127);
    setenv("KIVO_DRIVES", ("C=" + bbs.drive().string()).c_str(), 1);
    for (const char* name : {"TASK", "RA", "KIVO_SCREEN_DUMP"}) unsetenv(name);
    FakeClock clock(PassMoment());
    ScopedClock scoped(clock);
    arm();
    const int code = KivoMain({});
    const char byte = fired() ? 1 : 0;
    (void)!write(report[1], &byte, 1);
    _exit(code);
  }
  close(report[1]);
  ChildEnd end;
  char byte = 1;
  if (read(report[0], &byte, 1) == 1) end.fired = byte != 0;
  close(report[0]);
  waitpid(pid, &end.status, 0);
  return end;
}

// The files of a directory tree, to put it back as it was.
class TreeImage {
 public:
  explicit TreeImage(const std::filesystem::path& root) : root_(root) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files_[entry.path()] = ReadFileBytes(entry.path());
    }
  }
  void Restore() const {
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      std::filesystem::remove_all(entry.path());
    }
    for (const auto& [path, bytes] : files_) {
      std::filesystem::create_directories(path.parent_path());
      WriteFileBytes(path, bytes);
    }
  }

 private:
  std::filesystem::path root_;
  std::map<std::filesystem::path, std::vector<uint8_t>> files_;
};

bool NoLeftovers(const DailyBbs& bbs) {
  for (const auto& entry : std::filesystem::directory_iterator(bbs.work())) {
    const std::string name = entry.path().filename().string();
    if (name == "SCAN.TMP" || name == "BDAY.TMP" || IsTemporaryFileName(name)) return false;
  }
  return true;
}

// After an interrupted run of the pass and one more run: every message there once, but for
// at most one; the reports' lists and the weekly total whole; nothing left to do or to clean.
void CheckFinishedPass(const DailyBbs& bbs) {
  const ChildEnd again = RunEngineInChild(bbs, [] {});
  ASSERT_TRUE(WIFEXITED(again.status) && WEXITSTATUS(again.status) == 0)
      << "the run after it ended with " << again.status;

  // A message whose text is not whole (a template read that failed) counts as the one the
  // interruption spoiled, like a missing or a doubled one.
  const std::map<MessageKey, int> posted = PostedMessages(bbs);
  int spoiled = 0;
  for (const HudsonMessage& m : bbs.Board(kSysopBoard)) {
    const std::vector<std::string> body = Body(m);
    if (m.subject == "Monthly Msg Report #1") {
      std::vector<std::string> listed = {"Sent to:"};
      listed.insert(listed.end(), kUsers.begin(), kUsers.end());
      listed.push_back("");
      spoiled += body != listed;
    } else if (m.subject == "Birthday Report") {
      spoiled += body != std::vector<std::string>{"Birthdays today:", kUsers[1], ""};
    } else if (m.subject == "Weekly Activity Report") {
      // Counted once per post made or tried (a doubled post counts twice), added in once.
      spoiled += body != std::vector<std::string>{"Monthly this week 4"} &&
                 body != std::vector<std::string>{"Monthly this week 5"};
    }
  }
  EXPECT_LE(Deviation(ExpectedMessages(), posted) + spoiled, 1) << Describe(posted);
  EXPECT_TRUE(NoLeftovers(bbs));
  EXPECT_EQ(bbs.State()->lastRunDate(), "12/24/1996");

  // The day is done: nothing is left for a later run.
  const ScopedCwd inWork(bbs.work());
  EXPECT_FALSE(DailyProgress::AnyUnfinishedPass());
}

class DailyCrash : public testing::Test {
 protected:
  DailyCrash() : bbs_(FastScratchBase()) {
    WriteCrashFixture(bbs_);
    bbs_.SetUpOn(DayBefore(kPassDate));
  }

  DailyBbs bbs_;
};

TEST_F(DailyCrash, AWholePassPostsEachMessageOnce) {
  const ChildEnd run = RunEngineInChild(bbs_, [] {});
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  EXPECT_EQ(PostedMessages(bbs_), ExpectedMessages()) << Describe(PostedMessages(bbs_));
  CheckFinishedPass(bbs_);
}

// Each write, commit, truncation and rename of the pass failing in turn (an input/output
// error): a run-time error of the engine's own files ends the run, a failed save loses its
// message, and the next run finishes the pass.
TEST_F(DailyCrash, AFailingWriteAnywhereIsFinishedByTheNextRun) {
  const TreeImage fixture(bbs_.drive());
  for (uint64_t n = 1;; ++n) {
    SCOPED_TRACE("change " + std::to_string(n) + " failing");
    fixture.Restore();
    const ChildEnd run = RunEngineInChild(
        bbs_, [n] { ArmFileFault(kChanges, n, EIO); }, [] { return FileFaultsFired() > 0; });
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    CheckFinishedPass(bbs_);
    if (!run.fired) break;
    if (HasFailure()) return;
  }
}

// The run killed before each write, commit, truncation and rename of the pass in turn, as a
// power cut or a kill would stop it: the next run finishes the pass.
TEST_F(DailyCrash, AKillAnywhereIsFinishedByTheNextRun) {
  const TreeImage fixture(bbs_.drive());
  for (uint64_t n = 1;; ++n) {
    SCOPED_TRACE("killed before change " + std::to_string(n));
    fixture.Restore();
    const ChildEnd run = RunEngineInChild(bbs_, [n] { ArmFileCrash(kChanges, n); });
    CheckFinishedPass(bbs_);
    if (!WIFSIGNALED(run.status)) break;
    if (HasFailure()) return;
  }
}

// A pass taken up after a kill, and finished: a third run on the same day posts nothing.
TEST_F(DailyCrash, APassTakenUpAndFinishedIsNotTakenUpAgain) {
  const ChildEnd run = RunEngineInChild(bbs_, [] { ArmFileCrash({FileOp::kSync}, 10); });
  ASSERT_TRUE(WIFSIGNALED(run.status));
  // A temporary file a dead writer left (of KIVO.CFG, say) goes with the next run.
  WriteFileText(bbs_.work() / "KV~ABCDE.TMP", "left behind");
  CheckFinishedPass(bbs_);
  const std::vector<uint8_t> base = ReadFileBytes(bbs_.msgBase() / "MSGHDR.BBS");
  const ChildEnd third = RunEngineInChild(bbs_, [] {});
  EXPECT_TRUE(WIFEXITED(third.status) && WEXITSTATUS(third.status) == 0);
  EXPECT_EQ(ReadFileBytes(bbs_.msgBase() / "MSGHDR.BBS"), base);
  EXPECT_EQ(CountLog(bbs_.LogTexts(), "Resuming Daily procedures left unfinished..."), 1);
}

// A file size limit (a disk that fills up) in the middle of the pass: the save that meets it
// says so in the log and ends the run with the run-time error 101; with room again the next
// run posts the rest, the message that failed included, each message once.
TEST_F(DailyCrash, AFullDiskStopsThePassAndTheNextRunFinishesIt) {
  const ChildEnd full = RunEngineInChild(bbs_, [] {
    // Room for 12 text blocks in any file: the pass needs 17.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{12 * 256, 12 * 256};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  ASSERT_TRUE(WIFEXITED(full.status));
  EXPECT_EQ(WEXITSTATUS(full.status), 101);
  const std::vector<std::string> log = bbs_.LogTexts();
  const auto error = std::find(log.begin(), log.end(), "Error saving User message!");
  ASSERT_NE(error, log.end());
  ASSERT_GE(log.end() - error, 5);
  EXPECT_EQ(error[4], "Reason: Hudson board 2 in C:\\RA\\MSGBASE\\: disk full");
  const size_t before = bbs_.Base().messages.size();
  EXPECT_GT(before, 0u);
  EXPECT_LT(before, 9u);

  const ChildEnd again = RunEngineInChild(bbs_, [] {});
  ASSERT_TRUE(WIFEXITED(again.status) && WEXITSTATUS(again.status) == 0);
  EXPECT_EQ(PostedMessages(bbs_), ExpectedMessages()) << Describe(PostedMessages(bbs_));
  EXPECT_TRUE(NoLeftovers(bbs_));
}

// A pass whose owner is alive (here: a run that died, its lock held by the test as a live run
// holds it while an external program runs) is left alone; once the lock is free the next run
// takes it up.
TEST_F(DailyCrash, APassWithALiveOwnerIsLeftAlone) {
  const ChildEnd killed = RunEngineInChild(bbs_, [] { ArmFileCrash({FileOp::kSync}, 10); });
  ASSERT_TRUE(WIFSIGNALED(killed.status));
  const size_t posted = bbs_.Base().messages.size();
  {
    const ScopedCwd inWork(bbs_.work());
    DailyProgress owner;
    ASSERT_TRUE(owner.Acquire());
    ASSERT_TRUE(owner.UnfinishedOf("12/24/1996"));
    const ChildEnd other = RunEngineInChild(bbs_, [] {});
    EXPECT_TRUE(WIFEXITED(other.status) && WEXITSTATUS(other.status) == 0);
    EXPECT_EQ(bbs_.Base().messages.size(), posted);
  }
  CheckFinishedPass(bbs_);
  EXPECT_EQ(PostedMessages(bbs_), ExpectedMessages()) << Describe(PostedMessages(bbs_));
}

// A daily "@all" pass to a few thousand users, killed at random moments, each kill followed by
// another run, until a run ends by itself: in the end every user has one message, but for one
// missing or doubled per kill, and the report (into a JAM base, which keeps a text of any
// length) lists every user once.
TEST(DailyKills, APassKilledAtRandomMomentsIsFinishedOnceByTheRunsAfter) {
  constexpr int kManyUsers = 3000;
  constexpr int kMaxKills = 12;
  DailyBbs bbs(FastScratchBase());
  const std::filesystem::path reports = bbs.drive() / "RA" / "REPORTS";
  std::filesystem::create_directories(reports);
  MakeEmptyJamBase(reports / "scan");
  bbs.WriteTemplate("USER.MSG", {"Hello %USERNAME%"});
  bbs.WriteTemplate("SCANRPT.MSG", {"Sent to:", "%WHOTO%"});
  bbs.WriteConfig([](ConfigBuilder& c) {
    c.sysopMessage(ConfigKind::kMonthly, 1, "JC:\\RA\\REPORTS\\SCAN", "SCANRPT.MSG")
        .userMessage(ConfigKind::kMonthly, 1, "", "USER.MSG")
        .slot(ConfigKind::kMonthly, 1, [](MessageConfig& m) {
          m.setPostDay(24);
          m.setPostTo("@all");
        });
  });
  std::vector<UserSpec> users;
  std::vector<std::string> names;
  for (int i = 0; i < kManyUsers; ++i) {
    names.push_back("User " + std::to_string(i));
    users.push_back({.name = names.back()});
  }
  bbs.WriteUsers(users);
  bbs.SetUpOn(DayBefore(kPassDate));

  // The moments are random but the same in every run of the test; where they strike depends on
  // the machine's speed, and the checks hold wherever that is.
  std::mt19937 random(19);
  std::uniform_int_distribution<int> moment(20'000, 400'000);  // microseconds
  int kills = 0;
  bool finished = false;
  while (!finished) {
    const bool lastOne = kills == kMaxKills;
    const KivoResult run = lastOne
                               ? bbs.RunOn(kPassDate)
                               : bbs.RunOn(kPassDate, std::chrono::microseconds(moment(random)));
    if (run.killed) {
      ++kills;
      continue;
    }
    ASSERT_TRUE(ExitedWith(run, 0));
    finished = true;
  }

  std::map<std::string, int> posts;
  for (const HudsonMessage& m : bbs.Board(kUserBoard)) ++posts[m.to];
  int deviation = 0;
  for (const std::string& name : names) deviation += std::abs(posts[name] - 1);
  for (const auto& [to, count] : posts) {
    if (std::find(names.begin(), names.end(), to) == names.end()) deviation += count;
  }
  const readers::JamBase scan = readers::ReadJamBase(reports / "scan");
  EXPECT_TRUE(scan.consistent()) << scan.ProblemsText();
  deviation += std::abs(static_cast<int>(scan.messages.size()) - 1);
  EXPECT_LE(deviation, kills) << kills << " kills";
  std::vector<std::string> listed = {"Sent to:"};
  listed.insert(listed.end(), names.begin(), names.end());
  for (const readers::JamMessage& report : scan.messages) {
    std::vector<std::string> lines = TextLines(report.text);
    ASSERT_GT(lines.size(), listed.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(listed.size())),
        listed);
  }
  EXPECT_TRUE(NoLeftovers(bbs));
  const ScopedCwd inWork(bbs.work());
  EXPECT_FALSE(DailyProgress::AnyUnfinishedPass());
}

}  // namespace
}  // namespace kivo::test
