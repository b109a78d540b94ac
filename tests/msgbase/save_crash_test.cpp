// A save killed before each of its writes, commits, truncations and renames in turn (SIGKILL
// in a forked child, through the crash hook of platform/file_faults.h), as a power cut or a
// kill stops a run: after each kill the next save succeeds, the test-side reader accepts the
// base, every earlier message is intact, the interrupted message is either absent or whole,
// and the numbers go on without a gap or a repeat; jamnntpd reads every JAM base so left.
// Also: a commit that fails makes the save fail and leaves the base byte-identical.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/temporary_file.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/nntp_client.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::initializer_list<FileOp> kChanges = {FileOp::kWrite, FileOp::kSync,
                                                    FileOp::kTruncate, FileOp::kRename};

enum class Format { kHudson, kJam };

struct CrashCase {
  const char* name;
  Format format;
  bool newBase;   // the save that is killed makes the base
  bool longText;  // through the JAM writer's temporary file
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

const CrashCase kCases[] = {
    {"HudsonIntoAnExistingBase", Format::kHudson, false, false},
    {"HudsonIntoANewBase", Format::kHudson, true, false},
    {"JamShortText", Format::kJam, false, false},
    {"JamLongText", Format::kJam, false, true},
};

// An exported echomail message, so that a Hudson save also writes ECHOMAIL.BBS.
Post EchoPost(const std::string& subject, bool longText) {
  Post post;
  post.kind = MailKind::kEchomail;
  post.exportPending = true;
  post.controlLines = {"\x01MSGID: 2:280/1 0badf00d", "\x01PID: KIVO v1.31+"};
  post.lines = {"The text of " + subject};
  if (longText) post.lines.push_back(std::string(6000, 'z'));
  post.rawText = "\r--- KIVO v1.31+\r * Origin: Crash Test BBS (2:280/1)";
  post.subject = subject;
  post.to = "Jane Reader";
  post.orig = {2, 280, 1, 0};
  return post;
}

// What the tests compare of a message, in either format.
struct Seen {
  uint32_t number = 0;
  std::string subject, to, text;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& m) {
  return os << "#" << m.number << " " << m.subject << " to " << m.to << " (" << m.text.size()
            << " bytes of text)";
}

class SaveCrash : public ::testing::TestWithParam<CrashCase> {
 protected:
  SaveCrash()
      : tmp_(FastScratchBase()),
        dir_(tmp_ / "base"),
        work_(tmp_ / "cwd"),
        clock_(LocalDateTime{2024, 1, 2, 3, 4, 6, 0, 2}),
        scoped_(clock_) {
    fs::create_directories(work_);
  }

  const CrashCase& Case() const { return GetParam(); }
  std::string AreaId() const {
    return Case().format == Format::kHudson ? HudsonId(3, dir_) : JamId(dir_ / "echo");
  }

  // The base before the save that is killed: none, or two messages.
  void MakeFixture() {
    fs::remove_all(dir_);
    if (Case().newBase) return;
    fs::create_directories(dir_);
    if (Case().format == Format::kJam) MakeEmptyJamBase(dir_ / "echo", 10);
    ASSERT_EQ(PostToArea(AreaId(), EchoPost("Earlier one", false)), 0);
    ASSERT_EQ(PostToArea(AreaId(), EchoPost("Earlier two", true)), 0);
  }

  // The messages of the base; fails the test when the reader finds the base inconsistent.
  std::vector<Seen> Read() const {
    std::vector<Seen> seen;
    if (Case().format == Format::kHudson) {
      const readers::HudsonBase base = readers::ReadHudsonBase(dir_);
      EXPECT_TRUE(base.consistent()) << base.ProblemsText();
      for (const readers::HudsonMessage& m : base.messages) {
        seen.push_back({m.number, m.subject, m.to, m.text});
      }
      // Every message waiting for export is listed once, and nothing else.
      std::vector<uint16_t> waiting;
      for (const readers::HudsonMessage& m : base.messages) {
        if (m.msgAttr & readers::kHudsonUnmovedEchomail)
          waiting.push_back(static_cast<uint16_t>(m.record));
      }
      EXPECT_EQ(base.echomail, waiting);
    } else {
      const readers::JamBase base = readers::ReadJamBase(dir_ / "echo");
      EXPECT_TRUE(base.consistent()) << base.ProblemsText();
      for (const readers::JamMessage& m : base.messages) {
        seen.push_back({m.number, m.subject(), m.to(), m.text});
      }
    }
    return seen;
  }

  // Runs the save of the message `subject` in a forked child, after `arm` there. True when the
  // child was killed.
  bool SaveInChild(const std::string& subject, const std::function<void()>& arm) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      if (chdir(work_.c_str()) != 0) _exit(127);
      arm();
      _exit(PostToArea(AreaId(), EchoPost(subject, Case().longText)) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the save failed without a kill: " << status;
    // A temporary file the dead writer left is ours, and the clean-up removes it.
    (void)RemoveAbandonedTemporaryFiles(work_.string());
    EXPECT_TRUE(fs::is_empty(work_)) << "a file the clean-up does not know was left";
    return WIFSIGNALED(status);
  }

  // The message `subject` as a save that is not interrupted stores it.
  Seen WholeMessage(const std::string& subject) {
    MakeFixture();
    EXPECT_FALSE(SaveInChild(subject, [] {}));
    const std::vector<Seen> messages = Read();
    return messages.empty() ? Seen{} : messages.back();
  }

  // After killed saves and one more save of "Next": the earlier messages unchanged, then some
  // of `maybe` in their order, each one whole, then "Next", all numbered without a gap.
  void CheckContinued(const std::vector<Seen>& earlier, const std::vector<Seen>& maybe) {
    ASSERT_EQ(PostToArea(AreaId(), EchoPost("Next", false)), 0) << "the next save failed";
    const std::vector<Seen> now = Read();
    ASSERT_GE(now.size(), earlier.size() + 1);
    EXPECT_EQ(std::vector<Seen>(now.begin(), now.begin() + static_cast<long>(earlier.size())),
              earlier)
        << "an earlier message changed";
    EXPECT_EQ(now.back().subject, "Next");
    size_t next = 0;
    for (size_t i = earlier.size(); i + 1 < now.size(); ++i) {
      while (next < maybe.size() && maybe[next].subject != now[i].subject) ++next;
      ASSERT_LT(next, maybe.size()) << "a message too many: " << now[i];
      const Seen& whole = maybe[next++];
      EXPECT_TRUE(now[i].to == whole.to && now[i].text == whole.text) << "not whole: " << now[i];
    }
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i].number, now[0].number + i) << "numbers not consecutive at " << i;
    }
    if (Case().format == Format::kJam) CheckThroughJamnntpd(now);
  }

  // Starts jamnntpd on the JAM base, when it is installed.
  void StartJamnntpd() {
    const PeerPrograms peers = PeerPrograms::Find();
    if (Case().format != Format::kJam) return;
    if (peers.WhyMissing(kNeedJamnntpd).empty()) {
      fs::create_directories(tmp_ / "nntp");
      server_.emplace(peers, tmp_ / "nntp",
                      std::vector<JamNntpServer::Group>{{"CRASH.TEST", dir_ / "echo"}});
    } else if (MissingPeersFail()) {
      ADD_FAILURE() << peers.WhyMissing(kNeedJamnntpd);
    }
  }

  // jamnntpd, when installed, serves every message of the JAM base with its number.
  void CheckThroughJamnntpd(const std::vector<Seen>& messages) {
    if (!server_) return;
    NntpClient client(server_->port());
    const NntpClient::Response group = client.Group("CRASH.TEST");
    ASSERT_EQ(group.code, 211) << group.line << "\n" << server_->Log();
    EXPECT_EQ(group.line.substr(0, 4 + std::to_string(messages.size()).size()),
              "211 " + std::to_string(messages.size()))
        << group.line;
    for (const Seen& m : messages) {
      const NntpClient::Response article = client.Article(m.number);
      EXPECT_EQ(article.code, 220) << "message " << m.number << ": " << article.line;
    }
    client.Quit();
  }

  TempDir tmp_;
  fs::path dir_, work_;
  FakeClock clock_;
  ScopedClock scoped_;
  std::optional<JamNntpServer> server_;
};

TEST_P(SaveCrash, AKillBeforeAnyChangeLeavesABaseTheNextSaveContinues) {
  const Seen interrupted = WholeMessage("Interrupted");
  ASSERT_EQ(interrupted.subject, "Interrupted");
  ASSERT_NO_FATAL_FAILURE(StartJamnntpd());
  int kills = 0;
  for (uint64_t n = 1;; ++n) {
    SCOPED_TRACE("killed before change " + std::to_string(n));
    ASSERT_LT(n, 1000u);
    ASSERT_NO_FATAL_FAILURE(MakeFixture());
    const std::vector<Seen> earlier = Case().newBase ? std::vector<Seen>{} : Read();
    const bool killed = SaveInChild("Interrupted", [n] { ArmFileCrash(kChanges, n); });
    kills += killed;
    CheckContinued(earlier, {interrupted});
    if (HasFailure() || !killed) break;
  }
  EXPECT_GT(kills, 5);
}

// The writer after a kill is killed in turn at the first changes of its save (its repair and
// what follows): the one after it finishes the repair.
TEST_P(SaveCrash, AKillDuringTheRepairLeavesItToTheWriterAfter) {
  const Seen interrupted = WholeMessage("Interrupted");
  const Seen second = WholeMessage("Second");
  for (uint64_t n = 1;; ++n) {
    ASSERT_LT(n, 1000u);
    ASSERT_NO_FATAL_FAILURE(MakeFixture());
    const std::vector<Seen> earlier = Case().newBase ? std::vector<Seen>{} : Read();
    if (!SaveInChild("Interrupted", [n] { ArmFileCrash(kChanges, n); })) break;
    const auto left = SnapshotDir(dir_);
    for (uint64_t m = 1; m <= 3; ++m) {
      SCOPED_TRACE("killed before change " + std::to_string(n) + ", then before change " +
                   std::to_string(m) + " of the next save");
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      for (const auto& [name, bytes] : left) WriteFileBytes(dir_ / name, bytes);
      (void)SaveInChild("Second", [m] { ArmFileCrash(kChanges, m); });
      CheckContinued(earlier, {interrupted, second});
      if (HasFailure()) return;
    }
  }
}

// A commit that fails, each in turn: the save answers the failure and every file of the base
// is as it was before, byte for byte.
TEST_P(SaveCrash, AFailedCommitFailsTheSaveAndLeavesTheBaseAsItWas) {
  const ScopedCwd cwd(work_);
  for (uint64_t n = 1;; ++n) {
    SCOPED_TRACE("commit " + std::to_string(n) + " failing");
    ASSERT_LT(n, 100u);
    ASSERT_NO_FATAL_FAILURE(MakeFixture());
    const auto before = fs::exists(dir_) ? SnapshotDir(dir_) : decltype(SnapshotDir(dir_)){};
    ArmFileFault(FileOp::kSync, n, EIO);
    const uint16_t code = PostToArea(AreaId(), EchoPost("Interrupted", Case().longText));
    const uint64_t fired = FileFaultsFired();
    DisarmFileFaults();
    if (fired == 0) {
      EXPECT_EQ(code, 0);
      break;
    }
    EXPECT_NE(code, 0) << "a save whose commit failed answered success";
    if (!Case().newBase) {
      EXPECT_TRUE(SnapshotDir(dir_) == before) << "the base changed";
    } else if (fs::exists(dir_ / "MSGINFO.BBS")) {
      EXPECT_TRUE(Read().empty());  // a new base stays, empty and whole
    }
    EXPECT_TRUE(fs::is_empty(work_));
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveCrash, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& test) {
                           return test.param.name;
                         });

}  // namespace
}  // namespace kivo::test
